#pragma once
// Collider: the base of the shapes rays can hit. All queries are in world space; a collider's
// shape lives in its object's local space, so it moves, turns and scales with the object.
//
// A collider takes part in ray casts while it is enabled on an active object (it registers with
// its scene's physics world when enabled and leaves it when disabled or destroyed).
#include "core/Geometry.h"
#include "engine/physics/Fwd.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"

namespace tf {

class Collider : public Component {
 public:
  ~Collider() override;

  // World-space axis-aligned box around the shape.
  Bounds bounds() const { return WorldBounds(); }
  // The point of the shape nearest to position; a point inside returns itself.
  Vec3 ClosestPoint(Vec3 position) const { return ClosestPointWorld(position); }
  // The point of bounds() nearest to position; a point inside returns itself.
  Vec3 ClosestPointOnBounds(Vec3 position) const { return bounds().ClosestPoint(position); }
  // This collider alone, whatever its layer. False when it is disabled, on an inactive object,
  // or not met within maxDistance.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  // The local bounding sphere in world space; false when the transform is degenerate. The
  // radius is scaled by the largest scale of each level, so it holds under any skew.
  bool WorldBoundingSphere(Vec3& center, float& radius) const;

  // The rigid body on this object or the nearest ancestor, or null.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  virtual Bounds WorldBounds() const = 0;
  virtual Vec3 ClosestPointWorld(Vec3 p) const = 0;
  // A sphere in the object's local space that holds the whole shape; ray casts test it before
  // the shape itself.
  virtual void LocalBoundingSphere(Vec3& center, float& radius) const = 0;
  // ray.direction is unit length; fills every field of hit but collider on success.
  virtual bool RaycastWorld(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;
};

}  // namespace tf
