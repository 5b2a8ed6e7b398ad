// The toy look (toy_lighting.glsl) on colour times texture, plus emission (added to the
// encoded colour, so a glow looks the same over any lighting).
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _EmissionColor;
uniform float _Glossiness;
uniform float _RimStrength;

out vec4 o_Color;

#include "toy_lighting.glsl"

void main() {
  vec4 albedo = _Color * texture(_MainTex, v_UV);
  float facing;
  vec3 rgb = ToyLight(SrgbToLinear(albedo.rgb), v_WorldPos, SurfaceNormal(v_Normal), _Glossiness,
                      _RimStrength, facing);
  o_Color = vec4(LinearToSrgb(rgb) + _EmissionColor.rgb, albedo.a);
}
