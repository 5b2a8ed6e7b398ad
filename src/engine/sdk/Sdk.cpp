/*
 * Holds one social and one analytics implementation for the whole process, each replaceable at run
 * time, and forwards the engine's frame hook to the social one.
 */
#include "engine/sdk/Sdk.h"

#include "engine/loop/Engine.h"
#include "engine/sdk/OfflineAnalyticsSdk.h"
#include "engine/sdk/OfflineSocialSdk.h"

namespace tf {

namespace {
std::unique_ptr<SocialSdk>& SocialSlot() {
  // Built on first use, so callers need no start-up order.
  static std::unique_ptr<SocialSdk> sdk = std::make_unique<OfflineSocialSdk>();
  return sdk;
}
std::unique_ptr<AnalyticsSdk>& AnalyticsSlot() {
  static std::unique_ptr<AnalyticsSdk> sdk = std::make_unique<OfflineAnalyticsSdk>();
  return sdk;
}
}  // namespace

SocialSdk& Sdk::Social() {
  return *SocialSlot();
}
AnalyticsSdk& Sdk::Analytics() {
  return *AnalyticsSlot();
}

void Sdk::SetSocial(std::unique_ptr<SocialSdk> sdk) {
  // The assignment destroys the old implementation, so references obtained from Social() earlier
  // dangle.
  SocialSlot() = sdk ? std::move(sdk) : std::make_unique<OfflineSocialSdk>();
}

void Sdk::SetAnalytics(std::unique_ptr<AnalyticsSdk> sdk) {
  AnalyticsSlot() = sdk ? std::move(sdk) : std::make_unique<OfflineAnalyticsSdk>();
}

void Sdk::ResetToOffline() {
  SetSocial(nullptr);
  SetAnalytics(nullptr);
}

void AttachSdkServices(Engine& engine) {
  // Looked up every frame, so a swapped-in implementation is driven without attaching again.
  engine.AddPhaseHook(FramePhase::SampleInput, [] { Sdk::Social().OnFrame(); });
}

}  // namespace tf
