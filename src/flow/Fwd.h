#pragma once
// Forward declarations of the game flow's types.

namespace tf {

class GameManager;
class SocialController;
class IntegrationManager;
class GORelation;
class ScreenshotUtils;
class StageGuide;

}  // namespace tf
