// A desktop player assembles with the mouse: the held left button counts as the first touch, so
// the drop zone, which reads touches only, takes a part released over it. The rocket's level
// opens on its assembly stage; a scripted mouse drags the hull onto the stand, then the window
// once the hull is there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Registration.h"
#include "app/game/GameRunner.h"
#include "assembly/AssemblyManager.h"
#include "assembly/ToyDropZone.h"
#include "core/Log.h"
#include "engine/scene/Scene.h"
#include "flow/GameManager.h"
#include "support/GameStatics.h"

namespace tf {
namespace {

std::vector<std::string> PartsOnTheStand() {
  std::vector<std::string> names;
  const ToyDropZone* zone = ToyDropZone::self.get();
  if (!zone) return names;
  for (const Transform* child : zone->transform().children())
    names.push_back(child->object().name());
  return names;
}

TEST(AssemblyByMouse, AScriptedMouseDragsTheHullOntoTheStandAndThenTheWindow) {
  RegisterAllComponents();
  ResetGameStatics();
  LogCapture log;
  GameOptions options;
  options.headless = true;
  options.width = 640;
  options.height = 360;
  options.level = 3;  // the rocket: assembly first
  options.frames = 420;
  options.inputScript = std::string(TF_TEST_DATA_DIR) + "/input/rocket_hull_by_mouse.json";
  GameRunner runner(options);
  ASSERT_TRUE(runner.Start());
  ASSERT_EQ(runner.Run(), 0);

  const GameManager* game = runner.engine().scene().FindObjectOfType<GameManager>(true);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->flowState(), GameManager::FlowState::Assemble);
  EXPECT_EQ(PartsOnTheStand(),
            (std::vector<std::string>{"Stand(Clone)", "Hull(Clone)", "Window(Clone)"}));
  EXPECT_EQ(log.Count("Drop not accepted"), 0u);
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
  ResetGameStatics();
}

}  // namespace
}  // namespace tf
