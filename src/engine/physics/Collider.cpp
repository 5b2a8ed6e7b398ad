/*
 * Registers an enabled collider with its scene's PhysicsWorld and wraps the shape-specific ray
 * test and bounding sphere in the steps common to all shapes.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

namespace tf {

Collider::~Collider() {
  // The derived shape is already destroyed here, so Remove must not call its virtual methods.
  if (world_) world_->Remove(*this);
}

void Collider::OnEnable() {
  PhysicsWorld::Of(scene()).Add(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  if (!isActiveAndEnabled() || !(maxDistance > 0.0f) || ray.direction == vec3::zero) return false;
  // Filling a local hit leaves the caller's untouched on a miss.
  RaycastHit h;
  if (!RaycastWorld(ray, maxDistance, h) || h.distance > maxDistance) return false;
  h.collider = const_cast<Collider*>(this);
  hit = h;
  return true;
}

Rigidbody* Collider::attachedRigidbody() const {
  return object().GetComponentInParent<Rigidbody>();
}

bool Collider::WorldBoundingSphere(Vec3& center, float& radius) const {
  Vec3 localCenter;
  float localRadius;
  LocalBoundingSphere(localCenter, localRadius);
  // Multiplying each level's largest scale gives an upper bound whatever the rotations between
  // levels: (1, 2, 1) under (3, 1, 1) gives 6.
  float scale = 1.0f;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    const Vec3 s = glm::abs(t->localScale());
    scale *= std::max(s.x, std::max(s.y, s.z));
  }
  if (!(scale > 0.0f) || !std::isfinite(scale)) return false;
  center = transform().TransformPoint(localCenter);
  radius = localRadius * scale;
  return true;
}

}  // namespace tf
