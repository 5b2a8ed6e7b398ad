#pragma once
// RotateTo: turns its object to a target local rotation with a slight overshoot and settle,
// and snaps it back when its camera stops being live. It sits on a virtual camera's object next
// to an OnBecomeLive and registers itself as that notifier's extension, so the camera switch
// waits until the first turn has finished.
//
// The turn (started by Activate, which scene data binds to the notifier's onBecomeLive):
//   approach  the clock advances by deltaTime * speed each frame; below 0.99 the rotation is
//             the slerp from the start rotation to target at the clock's value;
//   settle    in the frame the approach ends the clock advances once more (twice in that
//             frame); below 2 the rotation is the unclamped slerp at clock - (clock - 1)^2,
//             which swings a quarter past the target at 1.5 and comes back at 2;
//   end       rotation = target exactly, onComplete is raised.
// A turn lasts 2 / speed seconds of game time. Start rotations are read in world space and
// the turn writes local rotations; they agree for an object whose parent is not rotated.
#include "behaviours/IOnBecomeLiveExtention.h"
#include "core/Quat.h"
#include "core/Routine.h"
#include "core/SceneEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"

namespace tf {

class RotateTo : public Component {
 public:
  // --- Fields, in scene-data order ---
  Quat target = kQuatIdentity;             // the local rotation to turn to
  float speed = 1.0f;                      // the turn's clock runs at speed times game time
  Ref<IOnBecomeLiveExtention> becomeLive;  // the notifier on this object (found at creation)
  SceneEvent<> onComplete;                 // raised when a turn ends
  Quat origin = kQuatIdentity;             // the world rotation saved when a turn starts

  static void Describe(TypeBuilder<RotateTo>& b);

  // Starts a turn. A second call during a turn starts a second, independent one.
  void Activate();
  // Puts the object back to the rotation saved by the last Activate, at once (before any
  // Activate it leaves the object as it is). A running turn is not stopped and writes its
  // rotation again on its next frame.
  void Restore();

  void Awake() override;

 private:
  Routine Turn();
  bool hasOrigin_ = false;              // set by the first Activate
  ScopedConnection notLiveConnection_;  // Restore on the notifier's onBecomeNotLive
};

}  // namespace tf
