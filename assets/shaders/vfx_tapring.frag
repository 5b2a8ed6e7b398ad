// Tap ring: a ring growing from the middle of the element's rectangle to its edge as Progress
// runs 0 to 1, thinning and fading out towards the end (the sweep stops just short of 1).
in vec2 v_UV;
in vec4 v_Color;

uniform vec4 _Color;
uniform float Progress;
uniform float _Width;

out vec4 o_Color;

void main() {
  float t = clamp(Progress, 0.0, 1.0);
  float d = distance(v_UV, vec2(0.5)) * 2.0;  // 0 in the middle, 1 at the edge
  float r = 0.15 + 0.8 * t;
  float width = max(_Width * (1.0 - 0.6 * t), 1e-4);
  float ring = 1.0 - smoothstep(0.0, width, abs(d - r));
  float fade = 1.0 - smoothstep(0.6, 0.95, t);
  o_Color = v_Color * vec4(_Color.rgb, _Color.a * ring * fade);
}
