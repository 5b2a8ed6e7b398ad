// Puts a picture on the screen (scaled bilinearly when its size is not the screen's) with the
// interface's effect layer blended over it in the same pass, as an alpha-blended draw of the
// layer would (one full-screen pass instead of two).
in vec2 v_UV;

uniform sampler2D _MainTex;
uniform sampler2D _LayerTex;

out vec4 o_Color;

void main() {
  vec4 c = texture(_MainTex, v_UV);
  vec4 l = texture(_LayerTex, v_UV);
  o_Color = vec4(mix(c.rgb, l.rgb, l.a), l.a + c.a * (1.0 - l.a));
}
