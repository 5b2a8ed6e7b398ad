// The current paint colour: a round dot filled with _Color inside a light rim, with a soft
// glow of _EmissionColor around it. The quad's texture coordinates run 0..1 across the
// indicator; the dot takes the inner half of its radius, the glow the rest.
in vec2 v_UV;
in vec4 v_Color;

uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform vec4 _RimColor;

out vec4 o_Color;

void main() {
  float r = length(v_UV - 0.5) * 2.0;  // 0 in the middle, 1 at the quad's edge
  float aa = fwidth(r);
  float dot = 1.0 - smoothstep(0.62 - aa, 0.62, r);
  float rim = 1.0 - smoothstep(0.72 - aa, 0.72, r);
  float glow = (1.0 - smoothstep(0.72, 1.0, r)) * 0.6;
  vec3 colour = mix(_RimColor.rgb, _Color.rgb, dot);
  float alpha = max(rim, glow * (1.0 - rim));
  colour = mix(_EmissionColor.rgb, colour, rim);
  o_Color = v_Color * vec4(colour, alpha);
}
