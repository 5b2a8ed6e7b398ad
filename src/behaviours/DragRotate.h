#pragma once
// DragRotate: lets the player turn a model by dragging over it. Horizontal drags turn it about
// its own up axis (yaw); vertical drags tilt it about its own side axis (pitch) while canPitch
// is set. On its first frame it adds a sphere collider (radius 1.7 around (0, 1, 0), local) to
// catch the pointer and remembers the model's rotation, which RestoreHorison turns back to.
//
// State: Free (the next drag step may pick an axis), Busy (a drag is turning the model; the axis
// chosen at its start holds), Locked (painting, or the horizon is being restored; drags do
// nothing). The painting stage reads and writes it so that painting and turning never share a
// gesture. Releasing the pointer does not end Busy.
//
// A hold that goes on for more than yieldTime without turning frees the state and switches the
// collider off until yieldTime after the last such step, so a long press reaches the model's
// parts behind it.
#include <cstdint>

#include "core/Quat.h"
#include "core/Routine.h"
#include "engine/data/Enum.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"

namespace tf {

class DragRotate : public Component {
 public:
  enum class State : int32_t { Free = 0, Busy = 1, Locked = 2 };

  // How long a hold may stay still before the collider steps aside, and how long it stays
  // aside, in seconds.
  static constexpr float yieldTime = 0.3f;

  // --- Fields, in scene-data order ---
  State state = State::Free;
  bool canPitch = false;
  // Editing aid: setting it in the editing tool starts RestoreHorison once and clears it.
  bool test = false;
  float time = 0.0f;                // seconds since the last turning step of the current hold
  bool isYaw = true;                // the current gesture's axis: yaw, else pitch
  Quat defaultRot = kQuatIdentity;  // world rotation on the first frame
  Ref<SphereCollider> trigger;      // added on the first frame

  static void Describe(TypeBuilder<DragRotate>& b);

  // Turns the model back to defaultRot: 4 x delta time of blend per frame (0.25 s at a steady
  // rate), Locked meanwhile, Free at the end.
  Routine RestoreHorison();
  // Starts RestoreHorison on this component (for bindings in scene data).
  void CancelPitch();

  void OnValidate() override;
  void Start() override;
  // The drag step, every frame while the pointer is held after a press on the collider.
  void OnMouseDrag() override;
  void OnMouseUp() override;
  void OnMouseExit() override;

 private:
  Routine RestoreTrigger();
};

template <>
struct EnumNames<DragRotate::State> {
  static constexpr EnumEntry<DragRotate::State> entries[] = {{DragRotate::State::Free, "Free"},
                                                             {DragRotate::State::Busy, "Busy"},
                                                             {DragRotate::State::Locked, "Locked"}};
};

}  // namespace tf
