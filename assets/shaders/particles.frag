// Particles: a soft round sprite, texture x _Color x the particle's colour.
in vec2 v_UV;
in vec4 v_Color;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Softness;

out vec4 o_Color;

void main() {
  float r = length(v_UV * 2.0 - 1.0);
  float disc = 1.0 - smoothstep(1.0 - max(_Softness, 1e-3), 1.0, r);
  vec4 c = texture(_MainTex, v_UV) * _Color * v_Color;
  o_Color = vec4(c.rgb, c.a * disc);
}
