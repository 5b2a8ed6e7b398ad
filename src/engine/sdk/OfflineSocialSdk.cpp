/*
 * Keeps the callbacks given to Init and fires them from OnFrame, or at once when the game is
 * covered or uncovered by hand.
 */
#include "engine/sdk/OfflineSocialSdk.h"

#include <utility>

#include "core/Log.h"

namespace tf {

void OfflineSocialSdk::Init(InitCallback onInitComplete, HideCallback onHideGame) {
  ++initCalls_;
  // Stored, not called: OnFrame delivers it on a later call.
  onInitComplete_ = std::move(onInitComplete);
  onHideGame_ = std::move(onHideGame);
  pending_ = outcome_ != InitOutcome::NeverComplete;
}

void OfflineSocialSdk::ActivateApp() {
  ++activations_;
  Log::Info("Social SDK: app activation recorded");
}

void OfflineSocialSdk::OnFrame() {
  // Work out every callback due this frame first, then call them, touching no member after.
  InitCallback complete;
  HideCallback hide;
  if (pending_) {
    pending_ = false;
    initialized_ = outcome_ == InitOutcome::Succeed;
    // Moved out so completion fires once per Init; the hide callback below is copied because it
    // can fire again.
    complete = std::exchange(onInitComplete_, nullptr);
  }
  // CoverGameFor(2) goes 2, 1, 0, so the second OnFrame uncovers.
  if (uncoverIn_ > 0 && --uncoverIn_ == 0) {
    uncoverIn_ = -1;
    hide = onHideGame_;
  }
  if (hide) hide(true);
  if (complete) complete();
}

void OfflineSocialSdk::CoverGame() {
  uncoverIn_ = -1;
  if (HideCallback hide = onHideGame_) hide(false);
}

void OfflineSocialSdk::UncoverGame() {
  uncoverIn_ = -1;
  if (HideCallback hide = onHideGame_) hide(true);
}

void OfflineSocialSdk::CoverGameFor(int frames) {
  if (frames <= 0) {
    CoverGame();
    UncoverGame();
    return;
  }
  // Copied and the countdown set before calling, since the callback may destroy this object.
  HideCallback hide = onHideGame_;
  uncoverIn_ = frames;
  if (hide) hide(false);
}

}  // namespace tf
