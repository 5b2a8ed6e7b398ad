#pragma once
// TapCallback: reports presses on its object's collider. On every frame in which the pointer is
// over the collider with the primary button held, the subscribed callbacks are called in the
// order subscribed (again on each such frame, not once per press).

#include "core/Function.h"
#include "core/SceneEvent.h"
#include "engine/physics/Fwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"

namespace tf {

class TapCallback : public Component {
 public:
  SceneEvent<> onClicked;
  Ref<Collider> _collider;  // the collider on this object, found on its first frame

  static void Describe(TypeBuilder<TapCallback>& b);

  ListenerId Subscribe(Function<void()> callback) {
    return onClicked.AddListener(std::move(callback));
  }
  void Unsubscribe(ListenerId id) { onClicked.RemoveListener(id); }

  void Start() override;
  void OnMouseOver() override;
};

}  // namespace tf
