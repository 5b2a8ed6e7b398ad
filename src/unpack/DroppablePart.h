#pragma once
// DroppablePart: the base of everything in the unpacking stage that is held in place until it
// is released and then drops out of the scene (pins and the parts they hold).
//
// Life of one object:
//   held      from its first frame: the rigid body is kinematic, the object stays on its parent
//   detaching onDetach was raised: Detach() is polled once per frame (first in the raising
//             frame) until it returns true; subclasses animate themselves inside it
//   falling   the body is let go (unparented, pushed back along its forward axis, spun about it),
//             onDetached is raised, destroyTimer counts down by the frame delta
//   destroyed once the timer is at or below 0: the onDestroyed callbacks run, then the object
//             is destroyed at the end of that frame
// The routines run on the object itself, so an object destroyed or deactivated before it falls
// (with its parent, say) simply stops: no onDetached, no onDestroyed.
#include <cstdint>
#include <utility>
#include <vector>

#include "core/Function.h"
#include "core/Routine.h"
#include "core/SceneEvent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"

namespace tf {

class DroppablePart : public Component {
 public:
  // Raising it asks the object to detach; each raise starts its own detach.
  SceneEvent<> onDetach;
  // Raised once the detach animation has finished and the fall has begun.
  SceneEvent<> onDetached;
  // Seconds of fall left before the object is destroyed.
  float destroyTimer = 3.0f;
  // The rigid body on the same object, taken on the first frame.
  Ref<Rigidbody> rb;

  static void Describe(TypeBuilder<DroppablePart>& b);

  // The fields every detachable object shares, in their order; subclasses list them first.
  template <typename T>
  static void DescribeFields(TypeBuilder<T>& b) {
    // onDestroyed holds code callbacks only and is not part of scene data.
    b.Field("onDetach", &DroppablePart::onDetach)
        .Field("onDetached", &DroppablePart::onDetached)
        .Field("destroyTimer", &DroppablePart::destroyTimer)
        .Field("rb", &DroppablePart::rb);
  }

 protected:
  using DestroyedCallbackId = uint64_t;

  // First-frame set-up: holds the body still and listens to onDetach. Overrides call it first.
  void Start() override;
  // One frame of the detach animation; true when it is over. The base has none.
  virtual bool Detach();

  // Callbacks run just before the object is destroyed at the end of its fall, in the order
  // they were added.
  DestroyedCallbackId AddOnDestroyed(Function<void()> callback);
  void RemoveOnDestroyed(DestroyedCallbackId id);

 private:
  Routine Unpin();
  Routine Falling();
  void InvokeOnDestroyed();

  struct DestroyedCallback {
    DestroyedCallbackId id;
    Function<void()> fn;
  };
  std::vector<DestroyedCallback> onDestroyed_;
  DestroyedCallbackId nextDestroyedId_ = 0;
};

}  // namespace tf
