/*
 * Answers ray, point and box queries in world units. The box queries derive their corners from
 * centre and extents on each call, so they assume extents that are not negative.
 */
#include "core/Geometry.h"

#include <cmath>
#include <limits>
#include <utility>

namespace tf {

bool Plane::Raycast(const Ray& ray, float& enter) const {
  const float d = Dot(ray.direction, normal);
  if (Approximately(d, 0.0f)) {
    enter = 0.0f;
    return false;
  }
  // Solves Dot(origin + direction * t, normal) + distance = 0 for t. From height 5 straight down
  // onto the plane y = 0, d is -1 and t is -5 / -1 = 5.
  enter = (-Dot(ray.origin, normal) - distance) / d;
  return enter > 0.0f;
}

// A default box is a point at the origin, so growing one keeps the origin inside; start from the
// first point instead to avoid that.
void Bounds::Encapsulate(Vec3 point) {
  SetMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

bool Bounds::Contains(Vec3 p) const {
  const Vec3 lo = min();
  const Vec3 hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Vec3 Bounds::ClosestPoint(Vec3 p) const {
  return glm::clamp(p, min(), max());
}

bool Bounds::Intersects(const Bounds& other) const {
  const Vec3 lo = min();
  const Vec3 hi = max();
  const Vec3 olo = other.min();
  const Vec3 ohi = other.max();
  return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
         hi.z >= olo.z;
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  distance = 0.0f;
  const Vec3 lo = min();
  const Vec3 hi = max();
  // tNear is the latest entry into a slab and tFar the earliest exit; the ray misses once entry
  // passes exit. For a box from -1 to 1 and a ray from x = -3 along +x, they become 2 and 4, so
  // the distance is 2.
  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    const float o = ray.origin[i];
    const float d = ray.direction[i];
    if (d == 0.0f) {
      // Parallel to this slab: either always inside it or never.
      if (o < lo[i] || o > hi[i]) return false;
      continue;
    }
    float t1 = (lo[i] - o) / d;
    float t2 = (hi[i] - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    tNear = std::fmax(tNear, t1);
    tFar = std::fmin(tFar, t2);
    if (tNear > tFar) return false;
  }
  if (tFar < 0.0f) return false;
  distance = std::fmax(tNear, 0.0f);
  return true;
}

Bounds Bounds::Transformed(const Mat4& m) const {
  // Each world axis extent is the sum of the box's local extents projected
  // onto it, which is exact for the tightest AABB of a transformed box.
  Bounds out;
  // The w of 1 applies the translation to the centre; the extents below use only the 3x3 part.
  out.center = Vec3{m * Vec4{center, 1.0f}};
  for (int row = 0; row < 3; ++row) {
    float e = 0.0f;
    for (int col = 0; col < 3; ++col)
      e += std::fabs(m[col][row]) * extents[col];
    out.extents[row] = e;
  }
  return out;
}

}  // namespace tf
