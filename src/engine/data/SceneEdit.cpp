// The editing tool's pass over one file: sections for what the validation steps log, scenes
// and templates, data records, and telling the kinds of file apart.
#include "engine/data/SceneEdit.h"

#include <functional>

#include "engine/data/RecordRef.h"
#include "engine/data/SceneFile.h"
#include "engine/types/Json.h"

namespace tf {

namespace {

// --- What the validation steps log ---

// Runs the steps with their log lines kept for the result (and off the console, since the tool
// prints them against the file); an error fails the file.
void RunValidation(std::string_view file, EditResult& result, const std::function<void()>& steps) {
  LogCapture capture;
  steps();
  Log::FlushRepeats();  // a repeated warning's count belongs to this file's lines
  result.log = capture.Lines();
  for (const LogLine& line : result.log) {
    if (line.level == LogLevel::Error) {
      result.error = std::string(file) + ": " + line.text;
      return;
    }
  }
  result.ok = true;
}

// Compares the validated text with the file's and writes it when it differs.
void Finish(const AssetStore& assets, std::string_view relativePath, const std::string& original,
            const std::string& text, bool write, EditResult& result) {
  result.changed = text != original;
  std::string error;
  if (result.changed && write && !assets.WriteText(relativePath, text, error)) {
    result.ok = false;
    result.error = std::string(relativePath) + ": " + error;
  }
}

// --- Scenes and templates ---

EditResult ValidateSceneText(const AssetStore& assets, std::string_view relativePath,
                             const std::string& original, bool write,
                             const LoadedSceneCheck& check) {
  EditResult result;
  Scene scene(false);  // edit mode: no play hooks run
  LoadResult loaded = LoadSceneText(scene, assets, original, relativePath);
  if (!loaded) {
    result.error = loaded.error;
    return result;
  }
  if (check && !check(result.error)) return result;
  std::function<void(SceneObject&)> validate = [&](SceneObject& o) {
    std::vector<Component*> comps;
    for (const auto& c : o.components())
      comps.push_back(c.get());
    for (Component* c : comps)
      c->OnValidate();
    std::vector<Transform*> kids = o.transform().children();
    for (Transform* t : kids)
      validate(t->object());
  };
  RunValidation(relativePath, result, [&] {
    for (SceneObject* root : loaded.roots)
      validate(*root);
  });
  if (!result.ok) return result;

  std::vector<const SceneObject*> roots(loaded.roots.begin(), loaded.roots.end());
  Finish(assets, relativePath, original, SaveSceneText(scene, roots), write, result);
  return result;
}

// --- Data records ---

EditResult ValidateRecordText(const AssetStore& assets, std::string_view relativePath,
                              const std::string& original, const Json& doc, bool write,
                              const LoadedSceneCheck& check) {
  EditResult result;
  const std::string file(relativePath);
  const Json& typeName = doc["type"];
  if (!typeName.is_string()) {
    result.error = file + ": /type: expected the record type's name, got " + JsonKindName(typeName);
    return result;
  }
  const RecordType* type = RecordRegistry::Get().Find(typeName.get_ref<const std::string&>());
  if (!type) {
    std::string known;
    for (const std::string& name : RecordRegistry::Get().Names())
      known += (known.empty() ? "" : ", ") + name;
    result.error = file + ": /type: unknown record type \"" + typeName.get<std::string>() +
                   "\" (known: " + (known.empty() ? "none" : known) + ")";
    return result;
  }
  Scene scene(false);  // edit mode: holds the templates the record names
  RecordLoadResult loaded = LoadRecordText(scene, assets, *type, original, relativePath);
  if (!loaded) {
    result.error = loaded.error;
    return result;
  }
  if (check && !check(result.error)) return result;
  RunValidation(relativePath, result, [&] {
    if (type->validate) type->validate(loaded.record.get());
  });
  if (!result.ok) return result;
  Finish(assets, relativePath, original, SaveRecordText(*type, loaded.record.get()), write, result);
  return result;
}

// Reads the file; false with the reason, naming the file, in failed.
bool ReadFile(const AssetStore& assets, std::string_view relativePath, std::string& text,
              EditResult& failed) {
  std::string error;
  if (assets.ReadText(relativePath, text, error)) return true;
  failed.error = std::string(relativePath) + ": " + error;
  return false;
}

}  // namespace

EditResult ValidateSceneFile(const AssetStore& assets, std::string_view relativePath, bool write,
                             const LoadedSceneCheck& check) {
  std::string original;
  if (EditResult failed; !ReadFile(assets, relativePath, original, failed)) return failed;
  return ValidateSceneText(assets, relativePath, original, write, check);
}

// --- Telling the kinds of file apart ---

EditResult ValidateDataFile(const AssetStore& assets, std::string_view relativePath, bool write,
                            const LoadedSceneCheck& check) {
  std::string original;
  if (EditResult failed; !ReadFile(assets, relativePath, original, failed)) return failed;
  Json doc;
  std::string at, why;
  // Text that is no JSON at all is reported by the scene loader, as before.
  if (!ParseJson(original, doc, at, why) || (doc.is_object() && doc.contains("objects")))
    return ValidateSceneText(assets, relativePath, original, write, check);
  if (doc.is_object() && doc.contains("type"))
    return ValidateRecordText(assets, relativePath, original, doc, write, check);
  EditResult result;
  result.error = std::string(relativePath) +
                 ": not a scene, template or data record (expected \"objects\" or \"type\")";
  return result;
}

}  // namespace tf
