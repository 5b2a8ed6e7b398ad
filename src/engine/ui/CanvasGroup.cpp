#include "engine/ui/CanvasGroup.h"

#include "engine/data/TypeBuilder.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiRegistry.h"

namespace tf {

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& b) {
  b.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroup::~CanvasGroup() {
  if (UiRegistry* registry = UiRegistry::Find(*this)) registry->Changed();
}

void CanvasGroup::OnEnable() {
  UiRegistry::Of(scene()).Changed();
}

void CanvasGroup::OnDisable() {
  UiRegistry::Of(scene()).Changed();
}

namespace {
// Calls visit(group) for each enabled group governing the object, nearest first; visit returns
// false to stop early. Reads the component lists in place: nothing is allocated.
template <typename Visit>
void ForEachGroup(const SceneObject& object, Visit visit) {
  // CanvasGroup is final, so its type record names exactly the groups.
  const ComponentType* groupType = &ComponentRegistry::TypeOf<CanvasGroup>();
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    bool stop = false;
    for (const auto& c : t->object().components()) {
      if (&c->type() != groupType || !c->enabled()) continue;
      const auto& g = static_cast<const CanvasGroup&>(*c);
      if (!visit(g)) return;
      stop = stop || g.ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::AlphaOf(const SceneObject& object) {
  float a = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::BlocksRaycastsOf(const SceneObject& object) {
  bool blocks = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    blocks = g.blocksRaycasts;
    return blocks;
  });
  return blocks;
}

bool CanvasGroup::InteractableOf(const SceneObject& object) {
  bool on = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    on = g.interactable;
    return on;
  });
  return on;
}

}  // namespace tf
