/*
 * Reduces the capsule to a world-space segment and radius, from which bounds, closest point and
 * ray hits are all computed. WorldSegment reads the fields and transform afresh on each call, so
 * changes to them show in the next query. FitToMesh sets those fields from the mesh bounds, and
 * Awake calls it only while they still hold their defaults.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/data/TypeBuilder.h"
#include "engine/physics/ShapeMath.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/SceneObject.h"

namespace tf {

void CapsuleCollider::Awake() {
  if (fitOnCreate_ && center == Vec3{0.0f} && radius == 0.5f && height == 2.0f && direction == 1)
    FitToMesh();
  fitOnCreate_ = false;
}

void CapsuleCollider::FitToMesh() {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->mesh) return;
  const Bounds& b = filter->mesh->bounds();
  const Vec3 s = b.size();
  int axis = 1;
  // Strict comparisons keep y when another side only equals it. Sides (3, 1, 5) pick x, then z,
  // giving height 5 and radius 1.5.
  if (s.x > s[axis]) axis = 0;
  if (s.z > s[axis]) axis = 2;
  center = b.center;
  direction = axis;
  height = s[axis];
  radius = 0.5f * std::fmax(s[(axis + 1) % 3], s[(axis + 2) % 3]);
}

void CapsuleCollider::WorldSegment(Vec3& a, Vec3& b, float& worldRadius) const {
  const int axis = direction >= 0 && direction <= 2 ? direction : 1;
  const Transform& t = transform();
  const Vec3 s = glm::abs(t.lossyScale());
  worldRadius = std::fabs(radius) * std::fmax(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  // The round ends take worldRadius off each half. The defaults at scale 1 give 1 - 0.5 = 0.5; at
  // scale (3, 1, 1) the radius is 1.5, so half clamps to 0 and a sphere remains.
  const float half = std::fmax(0.0f, 0.5f * std::fabs(height) * s[axis] - worldRadius);
  Vec3 local{0.0f};
  local[axis] = 1.0f;
  const Vec3 c = t.TransformPoint(center);
  const Vec3 along = t.TransformDirection(local) * half;
  a = c - along;
  b = c + along;
}

Bounds CapsuleCollider::WorldBounds() const {
  Vec3 a, b;
  float r;
  WorldSegment(a, b, r);
  Bounds out = Bounds::FromMinMax(glm::min(a, b) - Vec3{r}, glm::max(a, b) + Vec3{r});
  return out;
}

Vec3 CapsuleCollider::ClosestPointWorld(Vec3 p) const {
  Vec3 a, b;
  float r;
  WorldSegment(a, b, r);
  const Vec3 q = shape::ClosestOnSegment(p, a, b);
  const Vec3 d = p - q;
  const float len2 = SqrLength(d);
  // A point inside is its own answer, and returning here also keeps a zero len2 out of the
  // division below.
  if (len2 <= r * r) return p;
  return q + d * (r / std::sqrt(len2));
}

bool CapsuleCollider::RaycastWorld(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  Vec3 a, b, n;
  float r, t;
  WorldSegment(a, b, r);
  if (!shape::RayCapsule(ray.origin, ray.direction, a, b, r, t, n) || t > maxDistance) return false;
  hit.distance = t;
  hit.point = ray.GetPoint(t);
  hit.normal = n;
  hit.textureCoord = Vec2{0.0f};
  hit.triangleIndex = -1;
  return true;
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& b) {
  b.Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

}  // namespace tf
