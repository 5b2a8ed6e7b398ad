#pragma once
// MeshFilter: the mesh an object shows (its renderer draws it) and that its colliders fit to.
//
// In scene data a mesh field is one of
//   null                            no mesh
//   "sphere" or {"primitive": "sphere"}   a shared primitive by name (Primitives.h)
//   {"asset": "models/toy.mesh"}    a mesh file, through the asset loader registered for Mesh
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"
#include "engine/types/TypeDesc.h"

namespace tf {

// Defined in MeshField.cpp.
template <>
struct FieldKind<std::shared_ptr<Mesh>> {
  static bool Load(const Json& j, std::shared_ptr<Mesh>& v, LoadContext& ctx,
                   const std::string& pointer);
  static void Save(const std::shared_ptr<Mesh>& v, SaveContext& ctx, Json& out);
};

class MeshFilter : public Component {
 public:
  // Shared with every filter and collider that uses the same mesh; primitives and mesh assets
  // are shared, read-only instances.
  std::shared_ptr<Mesh> mesh;

  static void Describe(TypeBuilder<MeshFilter>& b);
};

// Names the type "MeshFilter" for scene data.
inline void RegisterMeshFilter(ComponentRegistry& registry) {
  registry.Register<MeshFilter>("MeshFilter");
}

}  // namespace tf
