// The scene's picture through the light anti-aliasing of fxaa.glsl with the interface's effect
// layer blended over it in the same pass, as an alpha-blended draw of the layer would (one
// full-screen pass instead of two). _TexelSize: (1 / width, 1 / height) of the picture.
in vec2 v_UV;

uniform sampler2D _MainTex;
uniform sampler2D _LayerTex;
uniform vec4 _TexelSize;

out vec4 o_Color;

#include "fxaa.glsl"

void main() {
  vec4 c = Fxaa(_MainTex, v_UV, _TexelSize.xy);
  vec4 l = texture(_LayerTex, v_UV);
  o_Color = vec4(mix(c.rgb, l.rgb, l.a), l.a + c.a * (1.0 - l.a));
}
