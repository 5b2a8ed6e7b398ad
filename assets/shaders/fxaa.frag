// The scene's picture through the light anti-aliasing of fxaa.glsl. _TexelSize: (1 / width,
// 1 / height) of the picture.
in vec2 v_UV;

uniform sampler2D _MainTex;
uniform vec4 _TexelSize;

out vec4 o_Color;

#include "fxaa.glsl"

void main() {
  o_Color = Fxaa(_MainTex, v_UV, _TexelSize.xy);
}
