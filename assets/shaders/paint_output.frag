// A painted part: BaseColor where its paint buffer SDFTex holds no paint, the paint's own
// colours where it does, a round brush marker at Brush.xy (texture coordinates) of size
// Brush.zw, all lit with the toy look of lit.frag.
//
// The buffer's layout is the generator's (paint_sdf_gen.frag): r is the paint's cover field
// (0.5 on the edge), gba the paint colour. The edge is where the bilinearly read field crosses
// 0.5, anti-aliased over one screen pixel with the field's screen-space derivative, so it stays
// smooth however close the part is. The marker uses the nib radius _Radius scaled by Brush.zw,
// like the generator, and is drawn in PaintCol with a dark rim so it shows on any colour; it is
// left out while Brush.xy lies outside the texture.
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;

uniform sampler2D SDFTex;
uniform vec4 BaseColor;
uniform vec4 PaintCol;
uniform vec4 Brush;
uniform float _Radius;
uniform vec4 _EmissionColor;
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

float Wrapped(float nDotL) {
  return max((nDotL + 0.5) / 1.5, 0.0);
}

// 1 inside the level set value > edge, 0 outside, over about one pixel.
float Coverage(float value, float edge) {
  float w = max(fwidth(value), 1e-5);
  return clamp((value - edge) / w + 0.5, 0.0, 1.0);
}

vec3 BrushMarker(vec3 albedo) {
  if (any(lessThan(Brush.xy, vec2(0.0))) || any(greaterThan(Brush.xy, vec2(1.0)))) return albedo;
  vec2 size = max(abs(Brush.zw), vec2(1e-4)) * _Radius;
  float r = length((v_UV - Brush.xy) / size);  // 1 on the nib's outline
  float inside = Coverage(1.0 - r, 0.0);
  float rimWidth = 1.5 * max(fwidth(r), 1e-5);
  float rim = clamp(1.0 - abs(r - 1.0) / rimWidth, 0.0, 1.0);
  albedo = mix(albedo, PaintCol.rgb, 0.45 * inside);
  return mix(albedo, PaintCol.rgb * 0.35, rim);
}

void main() {
  vec4 field = texture(SDFTex, v_UV);
  float painted = Coverage(field.r, 0.5);
  vec3 albedo = mix(BaseColor.rgb, field.gba, painted);
  albedo = BrushMarker(albedo);

  // Lighting as lit.frag.
  vec3 n = v_Normal * inversesqrt(max(dot(v_Normal, v_Normal), 1e-8));
  vec3 toEye = u_CameraPos - v_WorldPos;
  vec3 v = toEye * inversesqrt(max(dot(toEye, toEye), 1e-8));
  float shininess = mix(8.0, 64.0, _Glossiness);
  float specScale = 0.25 * _Glossiness;

  vec3 diffuse = mix(u_AmbientGround, u_AmbientSky, n.y * 0.5 + 0.5);
  diffuse += u_KeyColor * Wrapped(dot(n, u_KeyDir));
  vec3 specular = u_KeyColor * pow(max(dot(n, normalize(u_KeyDir + v)), 0.0), shininess) *
                  specScale;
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

  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * _RimStrength;
  vec3 rimColor = mix(albedo, vec3(1.0), 0.5) * rim;
  vec3 rgb = albedo * diffuse + specular + rimColor + _EmissionColor.rgb;
  o_Color = vec4(rgb, BaseColor.a);
}
