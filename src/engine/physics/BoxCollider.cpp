/*
 * Answers bounds, closest-point and ray queries for a box, the last two by working in the object's
 * local frame, where the box is axis-aligned. Queries take the absolute size, so a negative side
 * acts like a positive one. Awake may first replace default fields with the mesh bounds, and does
 * so at most once.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <utility>

#include "engine/data/TypeBuilder.h"
#include "engine/physics/LocalFrame.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/SceneObject.h"

namespace tf {

void BoxCollider::Awake() {
  if (fitOnCreate_ && center == Vec3{0.0f} && size == Vec3{1.0f}) FitToMesh();
  fitOnCreate_ = false;
}

void BoxCollider::FitToMesh() {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->mesh) return;
  const Bounds& b = filter->mesh->bounds();
  center = b.center;
  size = b.size();
}

Bounds BoxCollider::WorldBounds() const {
  return Bounds(center, glm::abs(size)).Transformed(transform().localToWorldMatrix());
}

Vec3 BoxCollider::ClosestPointWorld(Vec3 p) const {
  const LocalFrame f = LocalFrame::Of(transform());
  if (!f.valid) return f.PointToWorld(center);
  const Vec3 half = glm::abs(size) * 0.5f;
  const Vec3 local = glm::clamp(f.PointToLocal(p) - center, -half, half);
  return f.PointToWorld(local + center);
}

bool BoxCollider::RaycastWorld(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const LocalFrame f = LocalFrame::Of(transform());
  if (!f.valid) return false;
  const Vec3 half = glm::abs(size) * 0.5f;
  const Vec3 o = f.PointToLocal(ray.origin) - center;
  // d is not renormalised here, because enter is later used as a distance along the world ray.
  const Vec3 d = f.VectorToLocal(ray.direction);
  // A ray from inside meets no surface in front of it.
  if (std::fabs(o.x) < half.x && std::fabs(o.y) < half.y && std::fabs(o.z) < half.z) return false;
  // Each axis narrows the stretch of ray inside the box. With half 0.5, o.z -3 and d.z 1, z gives
  // 2.5 to 3.5, so the ray enters at 2.5 with normal -z.
  float enter = -INFINITY, exit = INFINITY;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these two faces either misses or is not limited by them; skipping avoids a
    // division by zero.
    if (d[i] == 0.0f) {
      if (std::fabs(o[i]) > half[i]) return false;
      continue;
    }
    float t1 = (-half[i] - o[i]) / d[i];
    float t2 = (half[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) enter = t1, axis = i;
    exit = std::fmin(exit, t2);
  }
  // axis stays -1 for a zero direction, and a negative enter means the entry lies behind the
  // origin.
  if (axis < 0 || enter > exit || enter < 0.0f || enter > maxDistance) return false;
  Vec3 n{0.0f};
  n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
  hit.distance = enter;
  hit.point = ray.GetPoint(enter);
  hit.normal = f.NormalToWorld(n);
  hit.textureCoord = Vec2{0.0f};
  hit.triangleIndex = -1;
  return true;
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& b) {
  b.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

}  // namespace tf
