#pragma once
// MeshCollider: the triangles of a mesh as a collider, in the object's local space. It uses
// `sharedMesh` when set, otherwise the mesh of the object's MeshFilter. Rays hit the front
// faces only (the side that Cross(b - a, c - a) points to, the side a camera sees) and report
// the mesh's first texture-coordinate set at the hit, interpolated over the triangle.
//
// A hierarchy over the triangles (one per mesh, shared by its colliders) is built when the
// collider wakes, so the first ray cast in play finds it ready, and again on use whenever the
// mesh in use is replaced or changed (Mesh::version()).
#include <cmath>

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleBvh.h"
#include "engine/render/Mesh.h"

namespace tf {

class MeshCollider : public Collider {
 public:
  std::shared_ptr<Mesh> sharedMesh;

  static void Describe(TypeBuilder<MeshCollider>& b);

  // The mesh in use: sharedMesh, else the MeshFilter's; null when there is none.
  const std::shared_ptr<Mesh>& mesh() const;

 protected:
  void Awake() override;
  Bounds WorldBounds() const override;
  // Nearest point of the surface, or the point itself inside a closed mesh. Exact under
  // uniform scale; under non-uniform scale the nearest point is taken in local space.
  Vec3 ClosestPointWorld(Vec3 p) const override;
  void LocalBoundingSphere(Vec3& c, float& r) const override;
  bool RaycastWorld(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

 private:
  // The hierarchy for the current mesh, rebuilt if needed; null without a mesh.
  const TriangleBvh* Hierarchy(const Mesh*& used) const;

  mutable std::shared_ptr<const TriangleBvh> bvh_;  // shared by the colliders of one mesh
  mutable std::weak_ptr<Mesh> builtFor_;
  mutable const Mesh* builtPtr_ = nullptr;
  mutable uint64_t builtVersion_ = 0;
};

}  // namespace tf
