/*
 * Notifies the scene's UI registry when a graphic is enabled, disabled or destroyed, and works out
 * the drawn colour from color, tint and the canvas groups' alpha afresh on each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistry.h"

namespace tf {

// Looks the registry up with Find and skips the notice when there is none.
Graphic::~Graphic() {
  if (UiRegistry* registry = UiRegistry::Find(*this)) registry->Changed();
}

void Graphic::OnEnable() {
  UiRegistry::Of(scene()).Changed();
}

void Graphic::OnDisable() {
  UiRegistry::Of(scene()).Changed();
}

float Graphic::EffectiveAlpha() const {
  return color.a * CanvasGroup::AlphaOf(object());
}

Color Graphic::EffectiveColor() const {
  Color c = color * tint;
  c.a *= CanvasGroup::AlphaOf(object());
  return c;
}

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
  return object().GetComponentInParent<Canvas>();
}

}  // namespace tf
