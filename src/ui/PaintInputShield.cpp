/*
 * Suspends two pointer readers when enabled and resumes them when disabled, remembering in two
 * references exactly which ones it stopped.
 */
#include "ui/PaintInputShield.h"

#include "behaviours/DragRotate.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/SceneObject.h"
#include "paint/ModelPaintManager.h"

namespace tf {

void PaintInputShield::Describe(TypeBuilder<PaintInputShield>&) {}

void PaintInputShield::OnEnable() {
  manager_ = {};
  drag_ = {};
  ModelPaintManager* manager = ModelPaintManager::self.get();
  if (!manager) return;
  // A manager that is already off is not remembered, so hiding the panel will not switch it on.
  if (manager->enabled()) {
    manager->SetEnabled(false);
    manager_ = manager;
  }
  if (SceneObject* model = manager->modelGo.get()) {
    if (DragRotate* drag = model->GetComponent<DragRotate>(); drag && drag->enabled()) {
      drag->SetEnabled(false);
      drag_ = drag;
    }
  }
}

void PaintInputShield::OnDisable() {
  // The toy may be gone by now; an empty reference is skipped.
  if (Component* c = manager_.get()) c->SetEnabled(true);
  if (Component* c = drag_.get()) c->SetEnabled(true);
  manager_ = {};
  drag_ = {};
}

}  // namespace tf
