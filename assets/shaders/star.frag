// A rounded five-point star on a square raw image. Unfilled it is a dim body inside a light
// outline; _Completness (0 to 1) raises a gold fill from its bottom point to its top one with
// a gently waving surface. A light at angle _LightDir (radians) sweeps a glint along the rim,
// and a bright band crosses the fill where dot(p, light) meets _LightDist. _RaysPow flashes
// rays around the filled star. The star takes the middle half of the image; the rays the rest.
in vec2 v_UV;
in vec4 v_Color;

uniform float _Completness;
uniform float _LightDir;
uniform float _LightDist;
uniform float _RaysPow;
uniform vec4 _FillColor;
uniform vec4 _DeepColor;
uniform vec4 _EmptyColor;
uniform vec4 _OutlineColor;
uniform vec4 _RaysColor;

out vec4 o_Color;

const float kRadius = 0.5;   // the points' reach, in half-image units
const float kInner = 0.5;    // how deep the notches between the points are
const float kRound = 0.06;   // how much the points and notches are rounded
const float kOutline = 0.045;

// Signed distance to a five-point star pointing up (negative inside).
float StarDistance(vec2 p, float r, float rf) {
  const vec2 k1 = vec2(0.809016994375, -0.587785252292);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

// Straight-alpha "over".
vec4 Over(vec4 top, vec4 under) {
  float a = top.a + under.a * (1.0 - top.a);
  vec3 rgb = (top.rgb * top.a + under.rgb * under.a * (1.0 - top.a)) / max(a, 1e-4);
  return vec4(rgb, a);
}

void main() {
  vec2 p = (v_UV - 0.5) * 2.0;
  float aa = max(fwidth(p.x), 1e-4) * 1.5;
  float d = StarDistance(p, kRadius - kRound, kInner) - kRound;
  float fill = clamp(_Completness, 0.0, 1.0);
  vec2 light = vec2(cos(_LightDir), sin(_LightDir));

  // Rays: twelve soft spokes around the star, brighter near it, only once it has some gold.
  float angle = atan(p.y, p.x);
  float spokes = pow(0.5 + 0.5 * cos(angle * 12.0), 5.0);
  float fine = pow(0.5 + 0.5 * cos(angle * 24.0 + 1.3), 8.0) * 0.5;
  float reach = 1.0 - smoothstep(kRadius * 0.6, 1.0, length(p));
  float glow = exp(-max(d, 0.0) * 9.0) * 0.55;
  float rayPower = clamp(_RaysPow, 0.0, 3.0) * smoothstep(0.3, 1.0, fill);
  float rays = clamp((spokes + fine) * reach * 0.55 + glow, 0.0, 1.0) * clamp(rayPower * 0.5, 0.0, 1.0);
  vec4 color = vec4(_RaysColor.rgb, _RaysColor.a * rays);

  // The body: dim where empty, gold below the fill line.
  float inside = 1.0 - smoothstep(-aa, aa, d);
  float wave = 0.025 * sin(p.x * 9.0 + _LightDir * 2.0) * step(0.001, fill) * step(fill, 0.999);
  // The bottom points reach down to about -0.4 (the radius times cos 36 degrees).
  float level = mix(-0.42, kRadius + 0.02, fill) + wave;
  float filled = 1.0 - smoothstep(level - aa, level + aa, p.y);
  vec3 gold = mix(_DeepColor.rgb, _FillColor.rgb, smoothstep(-0.45, 0.35, p.y - 0.4 * p.x));
  // Bevel: lighter towards the light, darker away, strongest near the edge.
  float edge = 1.0 - smoothstep(-0.12, 0.0, d);
  float facing = dot(normalize(p + vec2(1e-4)), light);
  gold *= 1.0 + 0.22 * facing * (1.0 - edge);
  // The light band sweeping across the fill.
  float band = exp(-pow((dot(p, light) - _LightDist - 0.55) * 6.0, 2.0));
  gold = mix(gold, vec3(1.0, 0.98, 0.9), band * 0.55);
  // A glint on the rim facing the light.
  float rim = (1.0 - smoothstep(0.0, 0.1, abs(d + 0.05))) * pow(max(facing, 0.0), 6.0);
  gold = mix(gold, vec3(1.0), rim * 0.7);
  vec4 body = mix(_EmptyColor, vec4(gold, 1.0), filled);
  // The outline: light on an empty star, a deeper gold once filled.
  float ring = 1.0 - smoothstep(kOutline - aa, kOutline + aa, abs(d + kOutline * 0.5));
  vec4 outline = mix(_OutlineColor, vec4(_DeepColor.rgb * 0.75, 1.0), filled);
  body = mix(body, outline, ring * outline.a);
  float bodyAlpha = max(inside, ring) * body.a;
  color = Over(vec4(body.rgb, bodyAlpha), color);

  o_Color = v_Color * color;
}
