#pragma once
// CanvasGroup: fades and switches off a whole subtree of user-interface objects.
// - alpha multiplies down the tree: a graphic's drawn alpha is its colour's alpha times the
//   alpha of every enabled group on its object and its ancestors, up to and including the first
//   group that ignores parent groups.
// - blocksRaycasts false on any of those groups hides the subtree from pointer hit-testing
//   (pointer events fall through to what is below).
// - interactable false on any of those groups makes buttons in the subtree ignore clicks.
#include "engine/scene/Component.h"
#include "engine/types/TypeDesc.h"

namespace tf {

class CanvasGroup final : public Component {
 public:
  ~CanvasGroup() override;

  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  static void Describe(TypeBuilder<CanvasGroup>& b);

  // Tell the UI registry, whose frame lists keep the enabled groups.
  void OnEnable() override;
  void OnDisable() override;

  // The combined values of the groups that govern an object (see the top of this file).
  static float AlphaOf(const SceneObject& object);
  static bool BlocksRaycastsOf(const SceneObject& object);
  static bool InteractableOf(const SceneObject& object);
};

}  // namespace tf
