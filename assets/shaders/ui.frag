// The UI default: vertex tint (canvas-group alpha included) times colour times texture.
in vec2 v_UV;
in vec4 v_Color;

uniform vec4 _Color;
uniform sampler2D _MainTex;

out vec4 o_Color;

void main() {
  o_Color = v_Color * _Color * texture(_MainTex, v_UV);
}
