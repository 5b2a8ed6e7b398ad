#include "behaviours/RotateTo.h"

#include "behaviours/OnBecomeLive.h"
#include "core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace tf {

void RotateTo::Describe(TypeBuilder<RotateTo>& b) {
  b.Field("target", &RotateTo::target)
      .Field("speed", &RotateTo::speed)
      .Field("becomeLive", &RotateTo::becomeLive)
      .Field("onComplete", &RotateTo::onComplete)
      .Field("origin", &RotateTo::origin);
  b.Op("Activate", &RotateTo::Activate).Op("Restore", &RotateTo::Restore);
}

void RotateTo::Awake() {
  IOnBecomeLiveExtention* notifier = GetComponent<IOnBecomeLiveExtention>();
  becomeLive = notifier;
  if (!notifier) {
    Log::Error(
        "RotateTo on {0}: no OnBecomeLive on the object; the camera switch will not wait "
        "for the turn",
        name());
    return;
  }
  // Registering makes the camera switch wait for IsExtentionsComplete.
  notifier->HasExtention(true);

  if (auto* live = dynamic_cast<OnBecomeLive*>(notifier)) {
    notLiveConnection_ = live->onBecomeNotLive.Connect([this] { Restore(); });
  }
  // The first listener of onComplete: a finished turn completes the extension for good.
  const Ref<IOnBecomeLiveExtention> ext = becomeLive;
  onComplete.AddListener([ext] {
    if (ext) ext->IsExtentionsComplete(true);
  });
}

void RotateTo::Activate() {
  origin = transform().rotation();
  hasOrigin_ = true;
  StartRoutine(Turn());
}

void RotateTo::Restore() {
  // Before the first turn there is nothing to go back to: leave the object where it is.
  if (!hasOrigin_) return;
  transform().SetRotation(origin);
}

Routine RotateTo::Turn() {
  float time = 0.0f;
  const Quat from = transform().rotation();

  // Approach: the first step runs inside Activate, then one per frame.
  while (true) {
    time += Time::deltaTime() * speed;
    if (time >= 0.99f) break;
    transform().SetLocalRotation(Slerp(from, target, time));
    co_await WaitNextFrame();
  }

  // Settle: the frame that ended the approach advances the clock a second time. The factor
  // time - (time - 1)^2 runs 1 -> 1.25 (at 1.5) -> 1, a quarter past the target and back.
  while (true) {
    time += Time::deltaTime() * speed;
    if (time >= 2.0f) break;
    const float over = time - 1.0f;
    transform().SetLocalRotation(SlerpUnclamped(from, target, time - over * over));
    co_await WaitNextFrame();
  }

  transform().SetLocalRotation(target);
  onComplete.Invoke();
}

}  // namespace tf
