#pragma once
// Sdk: the process-wide SDK implementations the game calls (offline ones by default), and the
// engine hook that drives them.
//
//   Sdk::Social().Init(...);           the game's calls
//   Sdk::SetSocial(std::make_unique<MySocialSdk>());   a platform build or a test swaps one in
//   AttachSdkServices(engine);          the app, once per engine: SDK callbacks each frame
#include <memory>

#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/SocialSdk.h"

namespace tf {

class Engine;

class Sdk {
 public:
  static SocialSdk& Social();
  static AnalyticsSdk& Analytics();
  // Null puts a fresh offline implementation back. Replacing an SDK drops the callbacks it
  // holds.
  static void SetSocial(std::unique_ptr<SocialSdk> sdk);
  static void SetAnalytics(std::unique_ptr<AnalyticsSdk> sdk);
  // Fresh offline implementations of both (tests call this between runs).
  static void ResetToOffline();
};

// Delivers the SDKs' callbacks: at the start of every frame, after time is sampled and before
// the first-frame hooks, the current social SDK's OnFrame runs (whatever implementation is
// current then). Call once per engine.
void AttachSdkServices(Engine& engine);

}  // namespace tf
