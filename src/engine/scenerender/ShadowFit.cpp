/*
 * Builds the world-to-shadow matrix for one directional light. World points are rotated into light
 * space, where two boxes are gathered: one around the shortened camera frustum, one around the
 * casters. Their overlap in x and y sets the map's square, while the casters alone set its depth.
 * The view is written only at the end, so a false return leaves it untouched.
 */
#include "engine/scenerender/ShadowFit.h"

#include <algorithm>
#include <cmath>

namespace tf {

namespace {

// Rows: the light's right, up and forward (the way it shines), so light space has its z along
// the light.
Mat4 LightRotation(Vec3 forward) {
  const Vec3 f = glm::normalize(forward);
  // A light within about 8 degrees of vertical takes z as up, because its cross product with y
  // would shrink towards zero and not normalise reliably.
  const Vec3 worldUp = std::abs(f.y) < 0.99f ? Vec3{0.0f, 1.0f, 0.0f} : Vec3{0.0f, 0.0f, 1.0f};
  const Vec3 r = glm::normalize(glm::cross(worldUp, f));
  const Vec3 u = glm::cross(f, r);
  Mat4 m{1.0f};
  // glm indexes columns first, so this writes r, u and f as rows.
  for (int c = 0; c < 3; ++c) {
    m[c][0] = r[c];
    m[c][1] = u[c];
    m[c][2] = f[c];
  }
  return m;
}

struct Box {
  // Starts inside out, so the first Add sets both corners.
  Vec3 lo{1e30f};
  Vec3 hi{-1e30f};
  void Add(Vec3 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
};

}  // namespace

bool FitShadowView(const CameraData& camera, const Bounds& casters, Vec3 lightDirection,
                   float maxDistance, int resolution, ShadowView& view) {
  if (glm::length(lightDirection) <= 0.0f || resolution <= 0) return false;
  const Mat4 light = LightRotation(lightDirection);
  auto toLight = [&](Vec3 p) { return Vec3(light * Vec4(p, 1.0f)); };

  // The camera's frustum, each edge from the near plane cut off at maxDistance.
  Box seen;
  const Mat4 toWorld = glm::inverse(camera.projection * camera.view);
  for (int i = 0; i < 4; ++i) {
    const float x = (i & 1) ? 1.0f : -1.0f;
    const float y = (i & 2) ? 1.0f : -1.0f;
    const Vec4 n = toWorld * Vec4(x, y, -1.0f, 1.0f);
    const Vec4 f = toWorld * Vec4(x, y, 1.0f, 1.0f);
    const Vec3 nearPoint = Vec3(n) / n.w;
    Vec3 farPoint = Vec3(f) / f.w;
    const Vec3 edge = farPoint - nearPoint;
    const float length = glm::length(edge);
    if (!(length <= maxDistance)) farPoint = nearPoint + edge * (maxDistance / length);
    seen.Add(toLight(nearPoint));
    seen.Add(toLight(farPoint));
  }
  Box cast;
  const Vec3 lo = casters.min(), hi = casters.max();
  for (int i = 0; i < 8; ++i)
    cast.Add(toLight({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));

  // Boxes that only touch count as no overlap.
  const Vec2 boxLo{std::max(seen.lo.x, cast.lo.x), std::max(seen.lo.y, cast.lo.y)};
  const Vec2 boxHi{std::min(seen.hi.x, cast.hi.x), std::min(seen.hi.y, cast.hi.y)};
  if (boxLo.x >= boxHi.x || boxLo.y >= boxHi.y || !std::isfinite(boxLo.x + boxHi.y)) return false;

  // Square, its side in quarter-octave steps, its corner on whole texels.
  const float extent = std::max({boxHi.x - boxLo.x, boxHi.y - boxLo.y, 1e-3f});
  // Rounds up, so side is never below extent: 10 gives log2 3.32, times 4 is 13.29, up to 14, and
  // 2^3.5 is about 11.31.
  const float side = std::exp2(std::ceil(std::log2(extent) * 4.0f) / 4.0f);
  const float texel = side / static_cast<float>(resolution);
  const Vec2 centre = (boxLo + boxHi) * 0.5f;
  const float x0 = std::floor((centre.x - side * 0.5f) / texel) * texel;
  const float y0 = std::floor((centre.y - side * 0.5f) / texel) * texel;
  // Depth: the casters, with a texel of room at each end.
  const float z0 = cast.lo.z - texel;
  const float z1 = std::max(cast.hi.z + texel, z0 + 1e-3f);

  Mat4 ortho{1.0f};
  ortho[0][0] = 2.0f / side;
  ortho[1][1] = 2.0f / side;
  ortho[2][2] = 2.0f / (z1 - z0);
  // Maps x0 to -1 and x0 + side to 1: with x0 = 4 and side = 8, x = 12 gives 3 - 2 = 1.
  ortho[3][0] = -2.0f * x0 / side - 1.0f;
  ortho[3][1] = -2.0f * y0 / side - 1.0f;
  ortho[3][2] = -2.0f * z0 / (z1 - z0) - 1.0f;
  view.worldToShadow = ortho * light;
  view.texelWorld = texel;
  view.resolution = resolution;
  return true;
}

}  // namespace tf
