#pragma once
// OfflineSocialSdk: the social-network SDK without a network. Init completes at the start of
// the next frame (never inside the call) and from then on reports initialised; ActivateApp
// writes the info line "Social SDK: app activation recorded". Callbacks run last in the call
// that delivers them, so a callback may replace this SDK (Sdk::SetSocial) safely.
//
// Controls for tests and tools:
//   SetInitOutcome  Succeed (default); Fail: the completion callback runs on the next frame
//                   but the SDK reports not initialised; NeverComplete: it never runs.
//   CoverGame / UncoverGame  call the hide callback with false / true at once.
//   CoverGameFor(n)  calls it with false now and with true n frames later.
#include "engine/sdk/SocialSdk.h"

namespace tf {

class OfflineSocialSdk : public SocialSdk {
 public:
  enum class InitOutcome { Succeed, Fail, NeverComplete };

  bool IsInitialized() const override { return initialized_; }
  void Init(InitCallback onInitComplete, HideCallback onHideGame) override;
  void ActivateApp() override;
  void OnFrame() override;

  void SetInitOutcome(InitOutcome outcome) { outcome_ = outcome; }
  void CoverGame();
  void UncoverGame();
  void CoverGameFor(int frames);

  bool initPending() const { return pending_; }
  int initCalls() const { return initCalls_; }
  int activations() const { return activations_; }
  // Whether Init has handed over a hide callback, so covering the game reaches it.
  bool hasHideCallback() const { return static_cast<bool>(onHideGame_); }

 private:
  InitOutcome outcome_ = InitOutcome::Succeed;
  bool initialized_ = false;
  bool pending_ = false;
  int uncoverIn_ = -1;  // frames until CoverGameFor uncovers; -1 when not counting
  int initCalls_ = 0;
  int activations_ = 0;
  InitCallback onInitComplete_;
  HideCallback onHideGame_;
};

}  // namespace tf
