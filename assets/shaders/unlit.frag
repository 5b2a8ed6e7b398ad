// Colour times texture, no lighting.
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;

uniform vec4 _Color;
uniform sampler2D _MainTex;

out vec4 o_Color;

void main() {
  o_Color = _Color * texture(_MainTex, v_UV);
}
