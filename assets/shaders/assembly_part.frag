// An offered part of the assembly stage: the toy look (toy_lighting.glsl) plus a glow in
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

out vec4 o_Color;

#include "toy_lighting.glsl"

void main() {
  vec4 albedo = _Color * texture(_MainTex, v_UV);
  float facing;
  vec3 lit = LinearToSrgb(ToyLight(SrgbToLinear(albedo.rgb), v_WorldPos, SurfaceNormal(v_Normal),
                                   _Glossiness, _RimStrength, facing));

  // The glow: the part turns towards the highlight colour and brightens a little, more along
  // its silhouette, so it shows on light and dark parts alike.
  float strength = clamp(_Highlight, 0.0, 1.0) * _HighlightColor.a;
  float glow = strength * mix(0.55, 1.0, pow(1.0 - facing, 2.0));
  vec3 rgb = mix(lit, _HighlightColor.rgb, 0.7 * glow) + _HighlightColor.rgb * (0.25 * glow);
  o_Color = vec4(rgb, albedo.a);
}
