/*
 * Turns a model's flat node list into the JSON text of a template, with one object per node under
 * a root made from the file name. Objects name their parent by node name, and meshes and materials
 * are named as path#name, so these references rely on names being distinct within the model.
 */
#include "engine/render/ModelTemplate.h"

#include <filesystem>

#include "engine/types/Json.h"

namespace tf {

namespace {
Json Vec3Json(Vec3 v) {
  return Json::array({v.x, v.y, v.z});
}
}  // namespace

std::string ModelTemplateText(const Model& model) {
  // "models/duck.glb" gives the id "duck.glb" and, through stem(), the name "duck".
  const std::string rootId = std::filesystem::path(model.path).filename().string();
  Json objects = Json::array();
  objects.push_back({{"id", rootId},
                     {"name", std::filesystem::path(model.path).stem().string()},
                     {"components", Json::array()}});
  for (const ModelNode& node : model.nodes) {
    Json components = Json::array();
    // A node without a mesh keeps an empty component list and serves only as a transform for its
    // children.
    if (node.mesh >= 0) {
      const ModelMesh& mesh = model.meshes[static_cast<size_t>(node.mesh)];
      Json material =
          mesh.material >= 0
              ? Json{{"asset",
                      model.path + "#" + model.materials[static_cast<size_t>(mesh.material)].name}}
              : Json{{"shader", {{"asset", "shaders/lit.json"}}}};
      components.push_back({{"type", "MeshFilter"},
                            {"id", node.name + ".mesh"},
                            {"fields", {{"mesh", {{"asset", model.path + "#" + mesh.name}}}}}});
      components.push_back({{"type", "MeshRenderer"},
                            {"id", node.name + ".renderer"},
                            {"fields", {{"sharedMaterials", Json::array({material})}}}});
    }
    // Nodes with parent -1 hang from the root object. As parents come first in model.nodes, each
    // parent's object is already in the list.
    const std::string parent =
        node.parent >= 0 ? model.nodes[static_cast<size_t>(node.parent)].name : rootId;
    objects.push_back({{"id", node.name},
                       {"name", node.name},
                       {"parent", parent},
                       {"position", Vec3Json(node.position)},
                       {"rotation", Vec3Json(ToEuler(node.rotation))},
                       {"scale", Vec3Json(node.scale)},
                       {"components", std::move(components)}});
  }
  return Json{{"objects", std::move(objects)}}.dump();
}

}  // namespace tf
