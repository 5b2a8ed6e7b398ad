// The stage guide in the game's own scene, played by the bot through the robot's level: each
// stage starts with its hint up ("Tap the pins", "Drag the glowing part onto the stand", "Hold a
// part to paint it", "Tap to continue"), and the hint goes with the player's first success in
// that stage: the first pin tapped, the first part on the stand, the first part chosen. While
// the toy is assembled the parts that fit now glow and the others do not, and the drop the bot
// makes before a part's parent is on the stand flashes the part red as it flies back.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/Registration.h"
#include "app/game/Autoplay.h"
#include "app/game/GameRunner.h"
#include "assembly/AssemblyManager.h"
#include "assembly/PartHints.h"
#include "assembly/ToyDropZone.h"
#include "assembly/ToyPart.h"
#include "core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderPropertyId.h"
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
  LogCapture log;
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
  PartHints* hints = scene.FindObjectOfType<PartHints>(true);
  ASSERT_NE(hints, nullptr);
  const ShaderPropertyId glow = PropertyToID("_Highlight");
  int glowingFrames = 0, darkFrames = 0, refusedShownAt = -1, refusedLoggedAt = -1;
  size_t refusals = 0;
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
    if (log.Count("Drop not accepted") > refusals) {
      refusals = log.Count("Drop not accepted");
      if (refusedLoggedAt < 0) refusedLoggedAt = frame;
    }
    if (hints->refused() && refusedShownAt < 0) refusedShownAt = frame;
    if (state == FlowState::Assemble && game->assemblyManager->enabled() && !hints->refused() &&
        !ToyDropZone::IsDragging()) {
      const AssemblyManager& m = *game->assemblyManager;
      const Transform* root = m.groupRoots.at(static_cast<size_t>(m.activeGroup)).get();
      for (int i = 0; root && i < root->childCount(); ++i) {
        const SceneObject& o = root->GetChild(i)->object();
        const ToyPart* part = o.GetComponent<ToyPart>();
        const MeshRenderer* r = o.GetComponentInChildren<MeshRenderer>();
        if (!part || !r || !r->sharedMaterial()) continue;
        const float g = r->sharedMaterial()->GetFloat(glow);
        if (m.IsOpen(part->id)) {
          EXPECT_GT(g, 0.0f) << o.name() << " fits now but does not glow, frame " << frame;
          ++glowingFrames;
        } else {
          EXPECT_EQ(g, 0.0f) << o.name() << " does not fit yet but glows, frame " << frame;
          ++darkFrames;
        }
      }
    }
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
  EXPECT_GT(glowingFrames, 0);
  EXPECT_GT(darkFrames, 0);
  ASSERT_GE(refusedLoggedAt, 0) << "the bot's early drop was not refused";
  ASSERT_GE(refusedShownAt, 0) << "the refused drop was not shown";
  EXPECT_LE(refusedShownAt - refusedLoggedAt, 2);
  ResetGameStatics();
}

}  // namespace
}  // namespace tf
