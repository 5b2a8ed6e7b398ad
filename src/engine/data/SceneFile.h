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
//
// Data records are files of their own, {"type": "LevelData", "fields": {...}} (RecordRef.h);
// the editing tool reads one on its own into an edit-mode scene, which holds the templates it
// names, and saves it back as canonical text.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/AssetStore.h"
#include "engine/scene/Scene.h"
#include "engine/types/JsonFwd.h"

namespace tf {

struct RecordType;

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

// A data record file read on its own: its templates load into scene (kept there on success,
// removed again on failure). type is the registered record type the file must hold.
struct RecordLoadResult {
  bool ok = false;
  std::string error;  // one line, as LoadResult's
  std::shared_ptr<void> record;
  explicit operator bool() const { return ok; }
};
RecordLoadResult LoadRecordText(Scene& scene, const AssetStore& assets, const RecordType& type,
                                std::string_view text, std::string_view fileName);

// The canonical text of a record file: {"type": ..., "fields": {every field}}, written like a
// scene file. Loading the text and saving it again gives the same bytes.
std::string SaveRecordText(const RecordType& type, const void* record);

// Objects inside loaded templates are named by the id the object is saved under in its
// template's file ({"template": path, "object": id}); a template's root by the path alone.
std::string TemplateObjectId(const SceneObject& templateRoot, const SceneObject& object);
// The object of templateRoot's tree saved under id, or null.
SceneObject* FindTemplateObject(const SceneObject& templateRoot, std::string_view id);
// {"template": path} for the root of a loaded template (or a tree naming its file),
// {"template": path, "object": id} for an object inside one, null for anything else.
Json SavedTemplateRef(HandleId object);

}  // namespace tf
