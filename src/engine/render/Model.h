#pragma once
// Model: what a glTF 2.0 binary file (.glb) holds that the game draws — its meshes with normals
// and texture coordinates, its materials' base colour and roughness, and its node hierarchy.
//
// Scene data reaches a model three ways (RenderAssets.h registers the readers):
//   {"template": "models/duck.glb"}          the node hierarchy as a template, one object per
//                                            node, drawn with the model's meshes and materials
//   "mesh": {"asset": "models/duck.glb#Beak"} one mesh of the file, by its name
//   {"asset": "models/duck.glb#Yellow"}      one material of the file as a lit material
//
// glTF is right-handed with +Z toward the viewer of the model's front; the engine is
// left-handed. Reading mirrors Z (positions, normals, rotations), so a model's front faces -Z,
// toward a camera that looks along +Z, and flips the winding to match. Texture coordinates
// are turned so v grows upwards.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/Quat.h"
#include "core/Vec.h"

namespace tf {

class Mesh;

struct ModelNode {
  std::string name;
  int parent = -1;  // index into Model::nodes; -1 for a root of the file's scene
  Vec3 position{0.0f};
  Quat rotation = kQuatIdentity;
  Vec3 scale{1.0f};
  int mesh = -1;  // index into Model::meshes
};

struct ModelMaterial {
  std::string name;
  Color baseColor{1.0f, 1.0f, 1.0f, 1.0f};  // linear, as glTF stores it
  float roughness = 1.0f;
  float metallic = 1.0f;
};

struct ModelMesh {
  std::string name;
  std::shared_ptr<Mesh> mesh;
  int material = -1;  // index into Model::materials; -1 for the default material
};

struct Model {
  // Limits that keep a hostile file from running away with memory or time.
  static constexpr size_t kMaxFileBytes = 32u << 20;
  static constexpr size_t kMaxVertices = 1u << 20;  // per mesh
  static constexpr size_t kMaxIndices = 3u << 20;   // per mesh
  static constexpr size_t kMaxNodes = 4096;

  std::string path;
  std::vector<ModelNode> nodes;  // parents come before their children
  std::vector<ModelMesh> meshes;
  std::vector<ModelMaterial> materials;

  const ModelMesh* FindMesh(std::string_view name) const;
  const ModelMaterial* FindMaterial(std::string_view name) const;
};

// Reads a .glb file's bytes; null with error set to one line naming path and the place in the
// file ("models/duck.glb: /accessors/3: ...") when the file is not a model this engine draws.
// Only the file's own binary chunk and data: URIs are read; a buffer or image naming another
// file is refused.
std::shared_ptr<const Model> ReadGlbModel(std::string_view bytes, const std::string& path,
                                          std::string& error);

// A .glb path with a part named after '#' ("models/duck.glb#Beak"): the file and the part.
// False when path has no '#' or either side is empty.
bool SplitModelPartPath(std::string_view path, std::string& file, std::string& part);

}  // namespace tf
