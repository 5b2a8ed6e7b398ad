// Full-screen burst behind the win panel: the screen darkens towards its edges so the panel
// reads, and a warm glow with soft sun rays opens from _Position (screen coordinates 0 to 1 on
// both axes). _Progress runs from -0.5 to 0.5 as the burst opens and then rests at its end;
// _Strength sets how dark the shade gets (0 none, 1 strong). Soft all over, it is drawn at half
// the screen's resolution (_Resolution) and kept once it rests.
in vec2 v_UV;
in vec4 v_Color;

uniform vec4 _Position;
uniform float _Progress;
uniform float _Strength;
uniform vec4 _GlowColor;
uniform vec4 _ShadeColor;

out vec4 o_Color;

void main() {
  float t = clamp(_Progress + 0.5, 0.0, 1.0);
  float open = 1.0 - pow(1.0 - t, 3.0);  // eases out
  // Distances in screen heights, whatever the screen's shape.
  float aspect = abs(dFdx(v_UV.x)) / max(abs(dFdy(v_UV.y)), 1e-6);  // height / width
  vec2 q = v_UV - _Position.xy;
  q.x /= max(aspect, 1e-6);
  float r = length(q);

  // The shade: stronger towards the edges and corners of the screen.
  vec2 e = (v_UV - 0.5) * 2.0;
  float vignette = smoothstep(0.35, 1.6, length(e));
  float shade = clamp(_Strength, 0.0, 1.0) * open * (0.45 + 0.55 * vignette);

  // The glow and its rays, spreading out as the burst opens.
  float radius = mix(0.05, 0.9, open);
  float glow = exp(-r * r / max(radius * radius * 0.18, 1e-4));
  float angle = atan(q.y, q.x);
  float rays = pow(0.5 + 0.5 * cos(angle * 14.0), 3.0) * (1.0 - smoothstep(0.0, radius * 1.4, r));
  float flash = 1.0 - 0.55 * smoothstep(0.2, 1.0, t);  // brightest while it opens
  float light = clamp((glow * 0.75 + rays * 0.35) * flash, 0.0, 1.0) * smoothstep(0.0, 0.15, t);

  vec3 rgb = mix(_ShadeColor.rgb, _GlowColor.rgb, light / max(light + shade, 1e-4));
  float a = clamp(shade + light * _GlowColor.a, 0.0, 0.9);
  o_Color = v_Color * vec4(rgb, a);
}
