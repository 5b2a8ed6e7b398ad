#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

namespace tf {

Collider::~Collider() {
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
  RaycastHit h;
  if (!RaycastWorld(ray, maxDistance, h) || h.distance > maxDistance) return false;
  h.collider = const_cast<Collider*>(this);
  hit = h;
  return true;
}

Rigidbody* Collider::attachedRigidbody() const {
  return object().GetComponentInParent<Rigidbody>();
}

}  // namespace tf
