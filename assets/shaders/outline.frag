// The toy look (wrapped diffuse from the key light and the point lights, hemispheric ambient,
// a gentle highlight) plus an outline: a band along the silhouette, where the surface turns
// away from the eye, that glows with _Color_Outline in proportion to _Progress. At _Progress 0
// there is no outline at all; the unpacking stage flares it up to well above 1 when a pin is
// tapped and lets it die away.
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _Color_Outline;
uniform float _Progress;
uniform float _OutlineWidth;
uniform float _Glossiness;

uniform vec3 u_CameraPos;
uniform vec3 u_KeyDir;    // towards the key light
uniform vec3 u_KeyColor;  // colour x intensity
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientGround;
uniform vec3 u_PointPos[8];
uniform vec3 u_PointColor[8];
uniform float u_PointRange[8];

out vec4 o_Color;

float Wrapped(float nDotL) {
  return max((nDotL + 0.5) / 1.5, 0.0);
}

void main() {
  vec4 albedo = _Color * texture(_MainTex, v_UV);
  vec3 n = v_Normal * inversesqrt(max(dot(v_Normal, v_Normal), 1e-8));
  vec3 toEye = u_CameraPos - v_WorldPos;
  vec3 v = toEye * inversesqrt(max(dot(toEye, toEye), 1e-8));
  float shininess = mix(8.0, 64.0, _Glossiness);
  float specScale = 0.25 * _Glossiness;

  vec3 diffuse = mix(u_AmbientGround, u_AmbientSky, n.y * 0.5 + 0.5);
  diffuse += u_KeyColor * Wrapped(dot(n, u_KeyDir));
  vec3 specular = u_KeyColor * pow(max(dot(n, normalize(u_KeyDir + v)), 0.0), shininess) *
                  specScale;
  // TF_POINT_LIGHTS is the view's point-light count, defined by the device for each build.
  for (int i = 0; i < TF_POINT_LIGHTS; ++i) {
    vec3 d = u_PointPos[i] - v_WorldPos;
    float dist = length(d);
    vec3 l = d / max(dist, 1e-4);
    float fade = clamp(1.0 - dist / max(u_PointRange[i], 1e-4), 0.0, 1.0);
    fade *= fade;
    diffuse += u_PointColor[i] * Wrapped(dot(n, l)) * fade;
    specular += u_PointColor[i] * pow(max(dot(n, normalize(l + v)), 0.0), shininess) *
                specScale * fade;
  }

  // 1 on the silhouette, falling to 0 where the surface faces the eye more than the width
  // allows.
  float facing = max(dot(n, v), 0.0);
  float edge = 1.0 - smoothstep(0.0, max(_OutlineWidth, 1e-3), facing);
  vec3 glow = _Color_Outline.rgb * _Color_Outline.a * edge * max(_Progress, 0.0);

  vec3 rgb = albedo.rgb * diffuse + specular + glow;
  o_Color = vec4(rgb, albedo.a);
}
