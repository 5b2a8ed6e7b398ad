/*
 * Turns the local centre and radius into a world-space sphere on which the bounds, nearest-point
 * and ray queries work directly. Both values are worked out from the transform on each query, so
 * no cached copy has to follow the object.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/data/TypeBuilder.h"
#include "engine/physics/ShapeMath.h"
#include "engine/scene/Transform.h"

namespace tf {

Vec3 SphereCollider::worldCenter() const {
  return transform().TransformPoint(center);
}

float SphereCollider::worldRadius() const {
  const Vec3 s = glm::abs(transform().lossyScale());
  // Signs are dropped, so mirrored scales work: radius 0.5 under scale (1, -3, 2) gives 1.5.
  return std::fabs(radius) * std::fmax(s.x, std::fmax(s.y, s.z));
}

Bounds SphereCollider::WorldBounds() const {
  return Bounds(worldCenter(), Vec3{2.0f * worldRadius()});
}

Vec3 SphereCollider::ClosestPointWorld(Vec3 p) const {
  const Vec3 c = worldCenter();
  const float r = worldRadius();
  const Vec3 d = p - c;
  const float len2 = SqrLength(d);
  // This also keeps a zero length away from the division below.
  if (len2 <= r * r) return p;
  return c + d * (r / std::sqrt(len2));
}

bool SphereCollider::RaycastWorld(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const Vec3 c = worldCenter();
  float t;
  // RaySphere sets t only on success, so it must be tested before t is compared.
  if (!shape::RaySphere(ray.origin, ray.direction, c, worldRadius(), t) || t > maxDistance)
    return false;
  hit.distance = t;
  hit.point = ray.GetPoint(t);
  hit.normal = Normalized(hit.point - c);
  hit.textureCoord = Vec2{0.0f};
  hit.triangleIndex = -1;
  return true;
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& b) {
  b.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

}  // namespace tf
