/*
 * Initialize either records an activation at once or starts the SDK, in which case InitCallback
 * records it later.
 */
#include "flow/SocialController.h"

#include "core/Log.h"
#include "engine/sdk/Sdk.h"
#include "engine/time/Time.h"

namespace tf {

void SocialController::Initialize() {
  SocialSdk& sdk = Sdk::Social();
  if (sdk.IsInitialized()) {
    sdk.ActivateApp();
    return;
  }
  std::weak_ptr<SocialController> weak = weak_from_this();
  sdk.Init(
      [weak] {
        if (auto self = weak.lock()) self->InitCallback();
      },
      [weak](bool isGameShown) {
        if (auto self = weak.lock()) self->OnHideGame(isGameShown);
      });
}

void SocialController::InitCallback() {
  SocialSdk& sdk = Sdk::Social();
  if (sdk.IsInitialized()) {
    sdk.ActivateApp();
  } else {
    Log::Info("Failed to initialize the social network SDK");
  }
}

void SocialController::OnHideGame(bool isGameShown) {
  // The flag says the game is shown while the hold needs it covered, hence the negation: false
  // holds time, true releases it.
  Time::Hold(TimeHolder::Cover, !isGameShown);
}

}  // namespace tf
