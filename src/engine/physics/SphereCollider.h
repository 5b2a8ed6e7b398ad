#pragma once
// SphereCollider: a sphere of `radius` around `center`, in the object's local space. It stays a
// sphere under any scale: the radius grows with the largest of the object's world scale axes.
#include <cmath>

#include "engine/physics/Collider.h"

namespace tf {

class SphereCollider : public Collider {
 public:
  Vec3 center{0.0f};
  float radius = 0.5f;

  static void Describe(TypeBuilder<SphereCollider>& b);

  Vec3 worldCenter() const;
  float worldRadius() const;

 protected:
  Bounds WorldBounds() const override;
  Vec3 ClosestPointWorld(Vec3 p) const override;
  void LocalBoundingSphere(Vec3& c, float& r) const override {
    c = center;
    r = std::fabs(radius);
  }
  bool RaycastWorld(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

}  // namespace tf
