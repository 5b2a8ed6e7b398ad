/*
 * Converts pointer movement into rotation steps about the model's own axes. Start creates the
 * collider that catches the pointer and saves the rotation to return to. OnMouseDrag either turns
 * the model and sets Busy, or adds to a hold clock that release and exit reset. Separate routines
 * blend the model back under Locked and re-enable the collider after a long hold.
 */
#include "behaviours/DragRotate.h"

#include <cmath>

#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace tf {

namespace {
constexpr float kTriggerRadius = 1.7f;
constexpr Vec3 kTriggerCenter{0.0f, 1.0f, 0.0f};
// Degrees of turn per unit of pointer axis.
constexpr float kDegreesPerAxis = 3.0f;
// Smallest axis values that turn the model (strictly greater).
constexpr float kYawDeadZone = 0.05f;
constexpr float kPitchDeadZone = 0.1f;
// Horizon restore blend per second of game time.
constexpr float kRestoreRate = 4.0f;
}  // namespace

void DragRotate::Describe(TypeBuilder<DragRotate>& b) {
  b.Field("state", &DragRotate::state)
      .Field("canPitch", &DragRotate::canPitch)
      .Field("test", &DragRotate::test)
      .Field("time", &DragRotate::time)
      .Field("isYaw", &DragRotate::isYaw)
      .Field("defaultRot", &DragRotate::defaultRot)
      .Field("trigger", &DragRotate::trigger);
  b.Op("CancelPitch", &DragRotate::CancelPitch);
}

void DragRotate::OnValidate() {
  if (!test) return;
  test = false;
  StartRoutine(RestoreHorison());
}

void DragRotate::Start() {
  auto* sphere = object().AddComponent<SphereCollider>();
  sphere->radius = kTriggerRadius;
  sphere->center = kTriggerCenter;
  trigger = sphere;
  // Overwrites what scene data loaded, so pitch stays off until other code sets canPitch after
  // this.
  canPitch = false;
  state = State::Free;
  isYaw = true;
  defaultRot = transform().rotation();
}

void DragRotate::OnMouseDrag() {
  if (!enabled() || state == State::Locked) return;
  const float x = Input::GetAxis("Mouse X");
  const float y = Input::GetAxis("Mouse Y");

  // time holds the sum of earlier steps, so the step that passes 0.3 s returns below and the next
  // one yields.
  if (time > yieldTime) {
    // A still hold: step aside so the press reaches the parts behind the collider.
    if (SphereCollider* t = trigger.get()) t->SetEnabled(false);
    state = State::Free;
    StartRoutine(RestoreTrigger());
  }
  // Chosen only while Free: x 0.3 with y 0.2 gives yaw, and a tie gives pitch. Without canPitch, a
  // mainly vertical gesture counts as a hold.
  if (state == State::Free) isYaw = std::fabs(x) > std::fabs(y);

  if (std::fabs(x) > kYawDeadZone && isYaw) {
    transform().Rotate(Vec3{0.0f, -kDegreesPerAxis * x, 0.0f}, Space::Self);
  } else if (std::fabs(y) > kPitchDeadZone && canPitch) {
    transform().Rotate(Vec3{kDegreesPerAxis * y, 0.0f, 0.0f}, Space::Self);
  } else {
    time += Time::deltaTime();
    return;
  }
  state = State::Busy;
  time = Time::deltaTime();
}

void DragRotate::OnMouseUp() {
  time = 0.0f;
}

void DragRotate::OnMouseExit() {
  time = 0.0f;
}

void DragRotate::CancelPitch() {
  StartRoutine(RestoreHorison());
}

Routine DragRotate::RestoreHorison() {
  float t = 0.0f;
  const Quat from = transform().rotation();
  state = State::Locked;
  while (true) {
    // Blends from the fixed start rotation. With 0.1 s frames t is 0.4, 0.8, then 1.2, which ends
    // the loop and leaves the exact rotation to the assignment below.
    t += kRestoreRate * Time::deltaTime();
    if (t >= 1.0f) break;
    transform().SetRotation(Lerp(from, defaultRot, t));
    co_await WaitNextFrame();
  }
  transform().SetRotation(defaultRot);
  state = State::Free;
}

Routine DragRotate::RestoreTrigger() {
  co_await WaitSeconds(yieldTime);
  if (SphereCollider* t = trigger.get()) t->SetEnabled(true);
}

}  // namespace tf
