#pragma once
// Forward declarations of the outside-party SDK services.
namespace tf {
class SocialSdk;
class AnalyticsSdk;
class OfflineSocialSdk;
class OfflineAnalyticsSdk;
class Sdk;
class Engine;
}  // namespace tf
