// Puts a picture on the screen as it is (scaled bilinearly when its size is not the screen's).
in vec2 v_UV;

uniform sampler2D _MainTex;

out vec4 o_Color;

void main() {
  o_Color = texture(_MainTex, v_UV);
}
