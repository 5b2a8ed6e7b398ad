#include "engine/ui/UiLayout.h"

#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace tf {

namespace {
void LayoutTree(Transform& t, std::vector<Ref<RectTransform>>* changed) {
  SceneObject& o = t.object();
  if (!o.activeSelf()) return;
  if (RectTransform* rt = o.GetComponent<RectTransform>()) {
    rt->ApplyLayout();
    if (changed && rt->TakeSizeChange()) changed->push_back(rt);
  }
  for (Transform* child : t.children())
    LayoutTree(*child, changed);
}
}  // namespace

void LayoutUi(Scene& scene, bool raiseSizeEvents) {
  std::vector<Ref<RectTransform>> changed;
  for (Transform* root : scene.roots())
    LayoutTree(*root, raiseSizeEvents ? &changed : nullptr);
  for (const Ref<RectTransform>& r : changed) {
    RectTransform* rt = r.get();
    if (rt && rt->isActiveAndEnabled()) rt->onSizeChanged.Invoke();
  }
}

}  // namespace tf
