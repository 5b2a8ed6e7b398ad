// The stage guide in the game's own scene, played by the bot through the robot's level: each
// stage starts with its hint up ("Tap the pins", "Drag the glowing part onto the stand", "Hold a
// part to paint it", "Tap to continue"), and the hint goes with the player's first success in
// that stage: the first pin tapped, the first part on the stand, the first part chosen.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/Registration.h"
#include "app/game/Autoplay.h"
#include "app/game/GameRunner.h"
#include "assembly/ToyDropZone.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "flow/StageGuide.h"
#include "paint/ModelPaintManager.h"
#include "support/GameStatics.h"

namespace tf {
namespace {

using FlowState = GameManager::FlowState;

TEST(StageGuideTest, EachStageStartsWithItsHintAndTheFirstSuccessTakesItAway) {
  RegisterAllComponents();
  ResetGameStatics();
  GameOptions options;
  options.headless = true;
  options.autoplay = true;
  options.frames = 3600;
  options.width = 640;
  options.height = 360;
  GameRunner runner(options);
  ASSERT_TRUE(runner.Start());
  Scene& scene = runner.engine().scene();
  StageGuide* guide = scene.FindObjectOfType<StageGuide>(true);
  GameManager* game = scene.FindObjectOfType<GameManager>(true);
  ASSERT_NE(guide, nullptr);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(guide->hint && guide->label);

  const std::map<FlowState, std::string> expected = {
      {FlowState::Unpack, "Tap the pins"},
      {FlowState::Assemble, "Drag the glowing part onto the stand"},
      {FlowState::Paint, "Hold a part to paint it"},
      {FlowState::Shop, "Tap to continue"}};
  std::map<FlowState, bool> started;
  std::map<FlowState, int> hiddenAfter;  // frames from the first success to the hint going
  FlowState last = FlowState::Idle;
  int successAt = -1;
  FlowState justStarted = FlowState::Idle;  // the guide follows the flow within a frame
  for (int frame = 0; frame < options.frames && game->lvlIdx == 0; ++frame) {
    ASSERT_TRUE(runner.RunFrame());
    const FlowState state = game->flowState();
    const bool up = guide->hint->activeInHierarchy();
    if (state != last) {
      last = state;
      successAt = -1;
      justStarted = state;
      continue;
    }
    if (justStarted == state && expected.count(state)) {
      started[state] = true;
      EXPECT_TRUE(up) << "no hint as " << state << " starts";
      EXPECT_EQ(guide->label->text, expected.at(state));
    }
    justStarted = FlowState::Idle;
    bool success = false;
    switch (state) {
      case FlowState::Unpack:
        success = runner.autoplay()->taps() > 0;
        break;
      case FlowState::Assemble:
        success = ToyDropZone::self && ToyDropZone::self->transform().childCount() > 1;
        break;
      case FlowState::Paint:
        success = ModelPaintManager::self && ModelPaintManager::self->currentPartId >= 0;
        break;
      default:
        break;
    }
    if (!expected.count(state) || state == FlowState::Shop) continue;
    if (!success && successAt < 0) {
      EXPECT_TRUE(up) << "the hint of " << state << " went before any success, frame " << frame;
      continue;
    }
    if (successAt < 0) successAt = frame;
    if (!up && !hiddenAfter.count(state)) hiddenAfter[state] = frame - successAt;
  }
  for (const auto& [state, text] : expected)
    EXPECT_TRUE(started[state]) << state << " never started";
  for (FlowState s : {FlowState::Unpack, FlowState::Assemble, FlowState::Paint}) {
    ASSERT_TRUE(hiddenAfter.count(s)) << "the hint of " << s << " stayed up";
    EXPECT_LE(hiddenAfter[s], 30) << s;
  }
  ResetGameStatics();
}

}  // namespace
}  // namespace tf
