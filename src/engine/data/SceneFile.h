#pragma once
// Scene files: loading them into a scene and saving a scene back as canonical text.
//
//   {"layers": {"8": "Painting"},
//    "objects": [{"id": "cam", "name": "Main Camera", "layer": "Default", "active": true,
//                 "parent": "rig", "position": [0, 1, -10], "rotation": [10, 0, 0],
//                 "scale": [1, 1, 1],
//                 "components": [{"type": "RotateTo", "id": "cam.rot", "enabled": true,
//                                 "fields": {"speed": 2}}]}]}
//
// Objects are listed flat; "parent" names another object of the file, and children keep file
// order. A template file has the same form with a single root. Every key but "objects" and an
// object's "components" entries' "type" is optional. Ids are unique within a file.
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/AssetStore.h"
#include "engine/scene/Scene.h"

namespace tf {

struct LoadResult {
  bool ok = false;
  // One line: "file: /json/pointer: message".
  std::string error;
  // The file's root objects in file order.
  std::vector<SceneObject*> roots;
  explicit operator bool() const { return ok; }
};

// Builds the whole file (and the templates it names) without waking anything, then activates
// each root. On any failure everything this load made is removed and the scene is as before.
LoadResult LoadSceneFile(Scene& scene, const AssetStore& assets, std::string_view relativePath);
LoadResult LoadSceneText(Scene& scene, const AssetStore& assets, std::string_view text,
                         std::string_view fileName);

// The canonical text of the given trees (every root of the scene when none are given): keys in
// a fixed order, every field written, 2-space indent, trailing newline. Loading the text and
// saving it again gives the same bytes.
std::string SaveSceneText(const Scene& scene, const std::vector<const SceneObject*>& roots);
std::string SaveSceneText(const Scene& scene);

}  // namespace tf
