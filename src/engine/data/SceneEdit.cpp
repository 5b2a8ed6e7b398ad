#include "engine/data/SceneEdit.h"

#include <functional>

#include "engine/data/SceneFile.h"

namespace tf {

EditResult ValidateSceneFile(const AssetStore& assets, std::string_view relativePath, bool write,
                             const LoadedSceneCheck& check) {
  EditResult result;
  std::string original, error;
  if (!assets.ReadText(relativePath, original, error)) {
    result.error = std::string(relativePath) + ": " + error;
    return result;
  }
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
  for (SceneObject* root : loaded.roots)
    validate(*root);

  std::vector<const SceneObject*> roots(loaded.roots.begin(), loaded.roots.end());
  const std::string text = SaveSceneText(scene, roots);
  result.ok = true;
  result.changed = text != original;
  if (result.changed && write && !assets.WriteText(relativePath, text, error)) {
    result.ok = false;
    result.error = std::string(relativePath) + ": " + error;
  }
  return result;
}

}  // namespace tf
