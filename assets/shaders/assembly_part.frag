// An offered part of the assembly stage: the toy look (wrapped diffuse from the key light and
// the point lights, hemispheric ambient, a soft rim and a gentle highlight) plus a glow in
// _HighlightColor whose strength is _Highlight (0 to 1). At 0 the part looks like the toy; as
// the strength rises the whole part takes on the highlight colour, most along its rim.
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _HighlightColor;
uniform float _Highlight;
uniform float _Glossiness;
uniform float _RimStrength;

uniform vec3 u_CameraPos;
uniform vec3 u_KeyDir;    // towards the key light
uniform vec3 u_KeyColor;  // colour x intensity
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientGround;
uniform vec3 u_PointPos[8];
uniform vec3 u_PointColor[8];
uniform float u_PointRange[8];

out vec4 o_Color;

// Light wraps past the terminator so shadows stay soft.
float Wrapped(float nDotL) {
  return max((nDotL + 0.5) / 1.5, 0.0);
}

void main() {
  vec4 albedo = _Color * texture(_MainTex, v_UV);
  // A zero normal (mesh without normals) lights as if side-on rather than as NaN.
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

  float facing = max(dot(n, v), 0.0);
  float rim = pow(1.0 - facing, 3.0) * _RimStrength;
  vec3 rimColor = mix(albedo.rgb, vec3(1.0), 0.5) * rim;
  vec3 lit = albedo.rgb * diffuse + specular + rimColor;

  // The glow: the part turns towards the highlight colour and brightens a little, more along
  // its silhouette, so it shows on light and dark parts alike.
  float strength = clamp(_Highlight, 0.0, 1.0) * _HighlightColor.a;
  float glow = strength * mix(0.55, 1.0, pow(1.0 - facing, 2.0));
  vec3 rgb = mix(lit, _HighlightColor.rgb, 0.7 * glow) + _HighlightColor.rgb * (0.25 * glow);
  o_Color = vec4(rgb, albedo.a);
}
