#pragma once
// CapsuleCollider: a cylinder with hemispherical ends along a local axis (`direction` 0, 1, 2
// = x, y, z), `height` from end to end (at least 2 * radius), around `center` in the object's
// local space. The height scales with the object's world scale along the axis, the radius with
// the larger of the other two.
//
// Fitting at creation: a capsule whose fields still hold the defaults below when it is created
// (Awake) fits its object's MeshFilter mesh: the axis along the longest side of the mesh bounds
// (y on ties), height that side, radius half the larger other side, centre the bounds' centre.
// Values from scene data or set before creation are kept (see BoxCollider.h for the rule).
#include <cmath>

#include "engine/physics/Collider.h"

namespace tf {

class CapsuleCollider : public Collider {
 public:
  Vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  static void Describe(TypeBuilder<CapsuleCollider>& b);

  void Awake() override;
  // Fits the object's MeshFilter mesh bounds as described above; no mesh, no change.
  void FitToMesh();
  void KeepShapeOnCreate() { fitOnCreate_ = false; }

  // The world segment whose points within worldRadius() make up the capsule.
  void WorldSegment(Vec3& a, Vec3& b, float& worldRadius) const;

 protected:
  Bounds WorldBounds() const override;
  Vec3 ClosestPointWorld(Vec3 p) const override;
  void LocalBoundingSphere(Vec3& c, float& r) const override {
    c = center;
    const float fromRadius = std::fabs(radius);
    const float fromHeight = 0.5f * std::fabs(height);
    r = fromRadius < fromHeight ? fromHeight : fromRadius;
  }
  bool RaycastWorld(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

 private:
  bool fitOnCreate_ = true;
};

}  // namespace tf
