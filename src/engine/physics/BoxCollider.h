#pragma once
// BoxCollider: a box of `size` around `center`, both in the object's local space.
//
// Fitting at creation: a box collider whose center and size still hold the defaults below when
// it is created (Awake) takes the bounds of its object's MeshFilter mesh, so one added by code
// covers the object's mesh. Values from scene data or set before creation are kept, because
// they differ from the defaults; scene data that wants exactly the defaults on a mesh of another
// size calls KeepShapeOnCreate (the data loader does) or sets them again after creation.
#include "engine/physics/Collider.h"

namespace tf {

class BoxCollider : public Collider {
 public:
  Vec3 center{0.0f};
  Vec3 size{1.0f};

  static void Describe(TypeBuilder<BoxCollider>& b);

  void Awake() override;
  // center and size from the bounds of the object's MeshFilter mesh; no mesh, no change.
  void FitToMesh();
  // Creation keeps center and size whatever they are.
  void KeepShapeOnCreate() { fitOnCreate_ = false; }

 protected:
  Bounds WorldBounds() const override;
  Vec3 ClosestPointWorld(Vec3 p) const override;
  void LocalBoundingSphere(Vec3& c, float& r) const override {
    c = center;
    r = 0.5f * Length(size);
  }
  bool RaycastWorld(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

 private:
  bool fitOnCreate_ = true;
};

}  // namespace tf
