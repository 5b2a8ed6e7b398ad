/*
 * Builds a frame rate label on its own canvas, hidden until Toggle switches it on. Show changes
 * the text only while the label is visible, so calls made while hidden do nothing.
 */
#include "app/game/FpsOverlay.h"

#include <cmath>

#include "core/Format.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tf {

FpsOverlay::FpsOverlay(Scene& scene) {
  Canvas* canvas = CreateCanvas(scene, "FPS Overlay");
  canvas->sortingOrder = 1000;  // over every game panel
  SceneObject* labelObject = CreateUiObject(scene, "FPS", &canvas->transform());
  auto* rect = labelObject->GetComponent<RectTransform>();
  // With anchors and pivot all at the top left corner, the position below means 12 units in and 8
  // down.
  rect->anchorMin = rect->anchorMax = rect->pivot = Vec2{0.0f, 1.0f};
  rect->sizeDelta = Vec2{220.0f, 40.0f};
  rect->SetAnchoredPosition(Vec2{12.0f, -8.0f});
  Text* label = labelObject->AddComponent<Text>();
  label->fontSize = 28.0f;
  label->alignment = TextAlignment::TopLeft;
  label->outlineWidth = 0.3f;
  label->raycastTarget = false;
  root_ = &canvas->object();
  label_ = label;
  root_->SetActive(false);
}

bool FpsOverlay::visible() const {
  return root_ && root_->activeSelf();
}

void FpsOverlay::Toggle() {
  if (root_) root_->SetActive(!root_->activeSelf());
}

void FpsOverlay::Show(double fps) {
  if (!visible() || !label_) return;
  // Rounds to the nearest whole number: 59.6 shows as 60, where a bare cast would give 59.
  label_->text = Format("{0} fps", static_cast<int>(std::lround(fps)));
}

}  // namespace tf
