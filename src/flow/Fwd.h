#pragma once
// Forward declarations of the game flow's types.

namespace tf {

struct LevelData;
class GameManager;
class SocialController;
class IntegrationManager;
class GORelation;
class ScreenshotUtils;
class OnBecomeLive;
class IOnBecomeLiveExtention;

}  // namespace tf
