#include "engine/ui/Canvas.h"

#include "engine/data/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistry.h"

namespace tf {

void Canvas::Describe(TypeBuilder<Canvas>& b) {
  b.Field("renderMode", &Canvas::renderMode)
      .Field("scaleFactor", &Canvas::scaleFactor)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

Canvas::~Canvas() {
  if (UiRegistry* registry = UiRegistry::Find(*this)) registry->Remove(*this);
}

void Canvas::OnEnable() {
  UiRegistry::Of(scene()).Add(*this);
}

void Canvas::OnDisable() {
  UiRegistry::Of(scene()).Remove(*this);
}

void Canvas::Awake() {
  if (RectTransform* rt = GetComponent<RectTransform>()) rt->ForceUpdate();
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    if (Canvas* c = t->object().GetComponent<Canvas>()) root = c;
  }
  return root;
}

Canvas* CreateCanvas(Scene& scene, std::string name, RenderMode mode) {
  SceneObject* o = CreateUiObject(scene, std::move(name));
  auto* canvas = o->AddComponent<Canvas>();  // placed over the screen as an overlay
  canvas->renderMode = mode;
  if (mode == RenderMode::WorldSpace) {
    o->transform().SetLocalPosition(vec3::zero);
    o->transform().SetLocalScale(vec3::one);
  }
  return canvas;
}

}  // namespace tf
