#include "unpack/DroppablePart.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

namespace tf {

namespace {
// The countdown subtracts one frame delta per frame; summed in floats, 3 s at a steady 60 fps
// leaves a few millionths of a second over and would cost a whole extra frame. Anything left
// below this counts as run out.
constexpr float kTimerTolerance = 1e-4f;
// The push back along the forward axis and the spin about it when the fall begins.
constexpr float kFallPush = 100.0f;
constexpr float kFallSpin = 100.0f;
}  // namespace

void DroppablePart::Start() {
  rb = GetComponent<Rigidbody>();
  if (rb) {
    rb->isKinematic = true;
  } else {
    Log::Error("DroppablePart: no Rigidbody on \"{0}\"; it falls without physics", name());
  }
  // The event is this component's own, so the listener cannot outlive it.
  onDetach.AddListener([this] { StartRoutine(Unpin()); });
}

bool DroppablePart::Detach() {
  return true;
}

DroppablePart::DestroyedCallbackId DroppablePart::AddOnDestroyed(Function<void()> callback) {
  const DestroyedCallbackId id = ++nextDestroyedId_;
  onDestroyed_.push_back({id, std::move(callback)});
  return id;
}

void DroppablePart::RemoveOnDestroyed(DestroyedCallbackId id) {
  std::erase_if(onDestroyed_, [id](const DestroyedCallback& c) { return c.id == id; });
}

void DroppablePart::InvokeOnDestroyed() {
  // A copy, so a callback that adds or removes callbacks does not disturb this walk.
  const std::vector<DestroyedCallback> callbacks = onDestroyed_;
  for (const DestroyedCallback& c : callbacks)
    if (c.fn) c.fn();
}

Routine DroppablePart::Unpin() {
  // The first step runs at once, inside the raise of onDetach; then one step per frame.
  while (!Detach())
    co_await WaitNextFrame();
  StartRoutine(Falling());
  onDetached.Invoke();
}

Routine DroppablePart::Falling() {
  Transform& t = transform();
  if (rb) rb->isKinematic = false;
  t.SetParent(nullptr, true);
  if (rb) {
    rb->AddForce(-kFallPush * t.forward(), ForceMode::Force);
    rb->AddRelativeTorque(Vec3{0.0f, 0.0f, kFallSpin}, ForceMode::Force);
  }
  while (true) {
    destroyTimer -= Time::deltaTime();
    if (destroyTimer <= kTimerTolerance) break;
    co_await WaitNextFrame();
  }
  InvokeOnDestroyed();
  scene().Destroy(&object());
}

void DroppablePart::Describe(TypeBuilder<DroppablePart>& b) {
  DescribeFields(b);
}

}  // namespace tf
