// The toy look (toy_lighting.glsl, without the rim light) plus an outline: a band along the silhouette, where the surface turns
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

out vec4 o_Color;

#include "toy_lighting.glsl"

void main() {
  vec4 albedo = _Color * texture(_MainTex, v_UV);
  float facing;
  vec3 lit = ToyLight(SrgbToLinear(albedo.rgb), v_WorldPos, SurfaceNormal(v_Normal), _Glossiness,
                      0.0, facing);

  // 1 on the silhouette, falling to 0 where the surface faces the eye more than the width
  // allows.
  float edge = 1.0 - smoothstep(0.0, max(_OutlineWidth, 1e-3), facing);
  vec3 glow = _Color_Outline.rgb * _Color_Outline.a * edge * max(_Progress, 0.0);

  o_Color = vec4(LinearToSrgb(lit) + glow, albedo.a);
}
