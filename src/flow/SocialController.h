#pragma once
// SocialController: starts the social-network SDK for the game and keeps game time still while
// the SDK's own screens cover the game. A plain object; GameManager makes one when it is
// created. The SDK's callbacks hold it weakly, so they do nothing once it is gone.
#include <memory>

namespace tf {

class SocialController : public std::enable_shared_from_this<SocialController> {
 public:
  // Records an app activation when the SDK is already initialised; otherwise starts
  // initialising it with InitCallback and OnHideGame as its callbacks.
  void Initialize();
  // The SDK has finished initialising (or failed to).
  void InitCallback();
  // Game time stands still (scale 0) while the SDK covers the game and runs again once it is
  // shown, unless another holder (the settings panel) still holds it (Time::Hold).
  void OnHideGame(bool isGameShown);
};

}  // namespace tf
