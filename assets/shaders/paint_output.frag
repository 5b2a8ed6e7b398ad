// A painted part: BaseColor where its paint buffer SDFTex holds no paint, the paint's own
// colours where it does, a round brush marker at Brush.xy (texture coordinates) of size
// Brush.zw, all lit with the toy look of toy_lighting.glsl.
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

out vec4 o_Color;

#include "toy_lighting.glsl"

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

  float facing;
  vec3 rgb = ToyLight(SrgbToLinear(albedo), v_WorldPos, SurfaceNormal(v_Normal), _Glossiness,
                      _RimStrength, facing);
  o_Color = vec4(LinearToSrgb(rgb) + _EmissionColor.rgb, BaseColor.a);
}
