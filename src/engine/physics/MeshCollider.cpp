#include "engine/physics/MeshCollider.h"

#include "engine/data/TypeBuilder.h"
#include "engine/physics/LocalFrame.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/SceneObject.h"

namespace tf {

const std::shared_ptr<Mesh>& MeshCollider::mesh() const {
  // The method returns a reference, so the "no mesh" answer needs a null pointer that outlives the
  // call.
  static const std::shared_ptr<Mesh> kNone;
  if (sharedMesh) return sharedMesh;
  const MeshFilter* filter = GetComponent<MeshFilter>();
  return filter ? filter->mesh : kNone;
}

namespace {

// One hierarchy per mesh (and version of it), kept with the mesh, so every collider of the mesh
// shares it: the toys on the shelves are copies of their template and would otherwise each
// build their own.
std::shared_ptr<const TriangleBvh> SharedHierarchy(const Mesh& mesh) {
  if (std::shared_ptr<const void> made = mesh.derived())
    return std::static_pointer_cast<const TriangleBvh>(made);
  auto built = std::make_shared<TriangleBvh>();
  built->Build(mesh.vertices(), mesh.triangles());
  mesh.SetDerived(built);
  return built;
}

}  // namespace

const TriangleBvh* MeshCollider::Hierarchy(const Mesh*& used) const {
  const std::shared_ptr<Mesh>& m = mesh();
  used = m.get();
  if (!used) return nullptr;
  // The weak pointer guards against a new mesh reusing a freed one's address.
  if (!bvh_ || used != builtPtr_ || used->version() != builtVersion_ || builtFor_.expired()) {
    bvh_ = SharedHierarchy(*m);
    builtFor_ = m;
    builtPtr_ = used;
    builtVersion_ = used->version();
  }
  return bvh_.get();
}

void MeshCollider::Awake() {
  const Mesh* used = nullptr;
  Hierarchy(used);
}

Bounds MeshCollider::WorldBounds() const {
  const std::shared_ptr<Mesh>& m = mesh();
  const Bounds local = m ? m->bounds() : Bounds{};
  return local.Transformed(transform().localToWorldMatrix());
}

Vec3 MeshCollider::ClosestPointWorld(Vec3 p) const {
  const Mesh* used = nullptr;
  const TriangleBvh* bvh = Hierarchy(used);
  const LocalFrame f = LocalFrame::Of(transform());
  // With no triangles or no usable inverse mapping, the object's own position stands in for the
  // nearest point.
  if (!bvh || bvh->empty() || !f.valid) return transform().position();
  const Vec3 local = f.PointToLocal(p);
  // Returning p itself avoids the rounding of a trip to local space and back.
  if (bvh->Contains(local)) return p;
  return f.PointToWorld(bvh->ClosestPoint(local));
}

bool MeshCollider::RaycastWorld(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const Mesh* used = nullptr;
  const TriangleBvh* bvh = Hierarchy(used);
  if (!bvh || bvh->empty()) return false;
  const LocalFrame f = LocalFrame::Of(transform());
  if (!f.valid) return false;
  // In local space with the direction mapped but not renormalised, distances stay world ones.
  const Vec3 o = f.PointToLocal(ray.origin);
  // Under a scale of 2, world direction (1, 0, 0) becomes (0.5, 0, 0); a face at local x = 3 is
  // then met from the origin at t = 6, its world distance.
  const Vec3 d = f.VectorToLocal(ray.direction);
  TriangleBvh::Hit h;
  // Facing is judged against the local outward side, which a mirroring scale keeps outward.
  if (!bvh->Raycast(o, d, maxDistance, TriangleBvh::Faces::Front, h)) return false;

  const std::vector<uint32_t>& tri = used->triangles();
  const std::vector<Vec3>& pos = used->vertices();
  // The tree reports triangles by their place in the mesh's index list, not in its own reordered
  // one, so triangle 4 starts at index 12.
  const auto base = static_cast<size_t>(h.triangle) * 3;
  const uint32_t i0 = tri[base], i1 = tri[base + 1], i2 = tri[base + 2];
  hit.distance = h.distance;
  hit.point = ray.GetPoint(h.distance);
  hit.normal = f.NormalToWorld(Cross(pos[i1] - pos[i0], pos[i2] - pos[i0]));
  const std::vector<Vec2>& uv = used->uv();
  // Coordinates are read only when there is one per vertex, which keeps the vertex indices in
  // range for uv too.
  if (uv.size() == pos.size()) {
    hit.textureCoord = uv[i0] * (1.0f - h.u - h.v) + uv[i1] * h.u + uv[i2] * h.v;
  } else {
    hit.textureCoord = Vec2{0.0f};
  }
  hit.triangleIndex = h.triangle;
  return true;
}

void MeshCollider::LocalBoundingSphere(Vec3& c, float& r) const {
  const std::shared_ptr<Mesh>& m = mesh();
  if (!m) {
    c = Vec3(0.0f);
    r = 0.0f;
    return;
  }
  const Bounds b = m->bounds();
  c = b.center;
  r = Length(b.extents);
}

void MeshCollider::Describe(TypeBuilder<MeshCollider>& b) {
  b.Field("sharedMesh", &MeshCollider::sharedMesh);
}

}  // namespace tf
