#pragma once
// IntegrationManager: hook points where a publisher's integration (analytics events, ads) can
// be added. Every body is empty. The level flow calls OnRoundComplete(Unpack) when a level's
// unpacking stage ends; the other hooks are not called by the game yet.
#include <string>

#include "levels/LevelData.h"

namespace tf {

class IntegrationManager {
 public:
  static void OnLevelStart(int /*level*/) {}
  static void OnLevelComplete(int /*level*/) {}
  static void OnLevelFailed(int /*level*/) {}
  static void OnUpgradePurchased(const std::string& /*name*/, int /*level*/) {}
  static void OnContentUnlocked(const std::string& /*type*/, const std::string& /*name*/,
                                int /*level*/) {}
  static void OnHighScoreAchieved(int /*score*/) {}
  static void OnRoundComplete(LevelData::Stage /*stage*/) {}
};

}  // namespace tf
