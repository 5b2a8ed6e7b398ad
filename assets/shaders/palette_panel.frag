// Palette background: a rounded panel that fills the palette's rectangle, with a thin rim.
// _Rect is the rectangle (width, height, centre x, centre y) in the palette's local units. The
// quad's texture coordinates run 0..1 across the rectangle, so a fragment lies at
// (v_UV - 0.5) * size from the middle, in the same units as the corner radius and the rim;
// the corners stay round however the palette is sized.
in vec2 v_UV;
in vec4 v_Color;

uniform vec4 _Color;
uniform vec4 _RimColor;
uniform vec4 _Rect;
uniform float _Radius;
uniform float _Rim;

out vec4 o_Color;

void main() {
  vec2 size = max(_Rect.xy, vec2(1.0));
  vec2 p = (v_UV - 0.5) * size;
  float radius = clamp(_Radius, 0.0, 0.5 * min(size.x, size.y));
  // Signed distance to the rounded rectangle's edge: negative inside.
  vec2 q = abs(p) - (0.5 * size - vec2(radius));
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
  float inside = 1.0 - smoothstep(-1.0, 0.0, d);
  float rim = smoothstep(-_Rim - 1.0, -_Rim, d);
  vec4 c = mix(_Color, _RimColor, rim);
  o_Color = v_Color * vec4(c.rgb, c.a * inside);
}
