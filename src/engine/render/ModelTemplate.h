#pragma once
// A model's node hierarchy as template text: the scene-file form (SceneFile.h) of one root
// named after the file ("duck.glb") holding an object per node, saved under the node's name,
// each node with a mesh drawn by a MeshFilter and a MeshRenderer of the file's material
// ({"asset": "models/duck.glb#Beak"}; the lit shader at its defaults where the mesh has none).
#include <string>

#include "engine/render/Model.h"

namespace tf {

std::string ModelTemplateText(const Model& model);

}  // namespace tf
