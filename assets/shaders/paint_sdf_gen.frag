// Paint buffer generator. Drawn by the feedback camera over the whole paint buffer it samples
// as _MainTex (the device hands it a copy of the buffer as it was before the draw), it writes
// each texel back unchanged, or, while _Ready is 1, with the stroke segment _Stroke (p1.xy to
// p2.xy, texture coordinates) laid on top in the colour _Color.
//
// A texel holds (cover, paint red, paint green, paint blue):
//   cover  the signed distance to the edge of the paint, mapped to 0..1: 0.5 on the edge,
//          growing inwards, 1 from kBandTexels inside, 0 from kBandTexels outside. Bilinear
//          reads of a field that is linear across the edge find the edge between texels, so
//          the shown edge is smooth at any zoom, and 8 bits keep it to 1/32 of a texel.
//   paint  the colour of the paint at the texel; in the band just outside the paint it holds
//          the colour of the nearest paint, so reads across the edge never mix in the empty
//          texels' black.
// The buffer starts (and is cleared to) all zeros: far from any paint, no colour.
//
// The brush is a round nib of radius _Radius (texture units) scaled per axis by _Brush.xy.
// Fields combine by the largest cover (union of the paint); the new segment's colour wins where
// it paints (paint goes on top) and, outside every paint, where it is the nearest.
in vec2 v_UV;

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _Stroke;
uniform vec4 _Brush;
uniform float _Ready;
uniform float _Radius;

out vec4 o_Color;

// Half the width of the band over which cover runs from 0 to 1, in texels.
const float kBandTexels = 4.0;

float SegmentDistance(vec2 p, vec2 a, vec2 b) {
  vec2 ab = b - a;
  float t = clamp(dot(p - a, ab) / max(dot(ab, ab), 1e-12), 0.0, 1.0);
  return length(p - a - ab * t);
}

void main() {
  ivec2 texel = ivec2(gl_FragCoord.xy);
  vec4 previous = texelFetch(_MainTex, texel, 0);
  if (_Ready < 0.5) {
    o_Color = previous;
    return;
  }
  vec2 size = vec2(textureSize(_MainTex, 0));
  vec2 uv = gl_FragCoord.xy / size;

  // Distance in brush space (the nib is round there), back in texture units.
  vec2 scale = max(abs(_Brush.xy), vec2(1e-4));
  float unit = min(scale.x, scale.y);
  float d = (SegmentDistance(uv / scale, _Stroke.xy / scale, _Stroke.zw / scale) - _Radius) * unit;
  float band = kBandTexels / min(size.x, size.y);
  float cover = clamp(0.5 - 0.5 * d / band, 0.0, 1.0);

  bool paints = cover >= 0.5;
  bool nearestToEmpty = previous.r < 0.5 && cover > previous.r;
  vec3 colour = paints || nearestToEmpty ? _Color.rgb : previous.gba;
  o_Color = vec4(max(previous.r, cover), colour);
}
