/*
 * Turns pointer-over calls into onClicked events while button 0 is held.
 */
#include "shop/TapCallback.h"

#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace tf {

void TapCallback::Describe(TypeBuilder<TapCallback>& b) {
  b.Field("onClicked", &TapCallback::onClicked).Field("_collider", &TapCallback::_collider);
}

void TapCallback::Start() {
  _collider = GetComponent<Collider>();
}

void TapCallback::OnMouseOver() {
  // This tests the held state, so a press begun elsewhere and dragged onto the collider counts
  // too.
  if (Input::GetMouseButton(0)) onClicked.Invoke();
}

}  // namespace tf
