// Full-screen wave: a soft ring spreading from _Position as _Progress runs 0 to 1, fading in
// quickly and out as it grows. _Position is in units of the screen width on both axes, which
// is how the game places it from a screen point; the image covers the screen, so a fragment's
// position in those units is its pixel position times the width of one pixel in UV.
in vec2 v_UV;
in vec4 v_Color;

uniform vec4 _Color;
uniform vec4 _Position;
uniform float _Progress;
uniform float _Radius;
uniform float _Width;

out vec4 o_Color;

void main() {
  float pixel = abs(dFdx(v_UV.x));
  vec2 p = gl_FragCoord.xy * pixel;
  float d = distance(p, _Position.xy);
  float t = clamp(_Progress, 0.0, 1.0);
  float r = t * _Radius;
  float width = max(_Width * (0.3 + t), 1e-4);
  float ring = 1.0 - smoothstep(0.0, width, abs(d - r));
  // A faint ripple trailing inside the ring.
  float ripple = 0.35 * (1.0 - smoothstep(0.0, width, abs(d - r * 0.7))) * step(d, r);
  float fade = smoothstep(0.0, 0.08, t) * (1.0 - t);
  float a = _Color.a * clamp(ring + ripple, 0.0, 1.0) * fade;
  o_Color = v_Color * vec4(_Color.rgb, a);
}
