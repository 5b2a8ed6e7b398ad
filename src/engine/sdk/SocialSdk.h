#pragma once
// SocialSdk: the social-network SDK as the game sees it. Platform builds put the real SDK
// behind it; OfflineSocialSdk serves everywhere else (and in tests).
#include "core/Function.h"

namespace tf {

class SocialSdk {
 public:
  using InitCallback = Function<void()>;
  // Called with false when the SDK's own screens cover the game, true when the game shows again.
  using HideCallback = Function<void(bool isGameShown)>;

  virtual ~SocialSdk() = default;

  virtual bool IsInitialized() const = 0;
  // Starts initialising; onInitComplete is called later, never inside this call, whether or
  // not initialising worked (ask IsInitialized then). The SDK keeps onHideGame from here on.
  virtual void Init(InitCallback onInitComplete, HideCallback onHideGame) = 0;
  // Records that the app was opened.
  virtual void ActivateApp() = 0;

  // Called at the start of every frame by the engine (see AttachSdkServices), so the SDK can
  // deliver its callbacks on the main thread.
  virtual void OnFrame() {}
};

}  // namespace tf
