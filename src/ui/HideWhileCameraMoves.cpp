/*
 * Decides each frame whether a panel's canvas group is visible and takes the pointer, using a
 * latch that OnEnable clears and Apply sets.
 */
#include "ui/HideWhileCameraMoves.h"

#include "engine/cameras/CameraDirector.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"

namespace tf {

void HideWhileCameraMoves::Describe(TypeBuilder<HideWhileCameraMoves>& b) {
  b.Field("group", &HideWhileCameraMoves::group);
}

void HideWhileCameraMoves::Apply() {
  const CameraDirector* director = CameraDirector::Main();
  // The latch never clears here, so a later blend cannot hide the panel again; having no director
  // counts as settled.
  if (!director || !director->IsBlending()) settled_ = true;
  hiding_ = !settled_;
  if (CanvasGroup* g = group.get()) {
    g->alpha = hiding_ ? 0.0f : 1.0f;
    g->blocksRaycasts = !hiding_;
  }
}

}  // namespace tf
