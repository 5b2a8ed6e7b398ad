// A light post-process anti-aliasing in the manner of FXAA, cheap enough for a software
// rasteriser: each pixel's luma is set against its four neighbours; where the contrast says an
// edge runs through it, the pixel is blended with its two neighbours across the edge (the
// steeper of the horizontal and vertical luma differences), so a stair-stepped edge gets
// intermediate values. Flat areas keep their pixels. Texels are fetched whole, without
// filtering: on Mesa's llvmpipe four filtered fetches a pixel cost more than the scene's edges
// are worth.

float Luma(vec3 c) {
  return dot(c, vec3(0.299, 0.587, 0.114));
}

// The anti-aliased pixel of picture at uv; texel: (1 / width, 1 / height) of the picture.
vec4 Fxaa(sampler2D picture, vec2 uv, vec2 texel) {
  ivec2 at = ivec2(uv / texel);
  ivec2 last = ivec2(1.0 / texel) - 1;
  at = clamp(at, ivec2(0), last);
  vec4 c = texelFetch(picture, at, 0);
  vec3 n = texelFetch(picture, min(at + ivec2(0, 1), last), 0).rgb;
  vec3 s = texelFetch(picture, max(at - ivec2(0, 1), ivec2(0)), 0).rgb;
  vec3 e = texelFetch(picture, min(at + ivec2(1, 0), last), 0).rgb;
  vec3 w = texelFetch(picture, max(at - ivec2(1, 0), ivec2(0)), 0).rgb;
  float lc = Luma(c.rgb), ln = Luma(n), ls = Luma(s), le = Luma(e), lw = Luma(w);
  float lo = min(lc, min(min(ln, ls), min(le, lw)));
  float hi = max(lc, max(max(ln, ls), max(le, lw)));
  // Below the threshold (relative in bright areas) there is no edge worth smoothing.
  float amount = clamp((hi - lo - max(0.05, hi * 0.125)) * 4.0, 0.0, 1.0);
  vec3 across = abs(le - lw) > abs(ln - ls) ? (e + w) * 0.5 : (n + s) * 0.5;
  return vec4(mix(c.rgb, across, amount * 0.5), c.a);
}
