// The game's own scene (scenes/game.json), as the game binary opens it by default: it loads
// without errors, every planned toy has its shelf, every stage camera reports when it goes live,
// and a headless run of a few seconds hands the view to the first stage's camera cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "app/game/GameRunner.h"
#include "behaviours/RotateTo.h"
#include "core/Log.h"
#include "engine/cameras/CameraDirector.h"
#include "engine/cameras/CameraServices.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/data/AssetStore.h"
#include "engine/data/SceneFile.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "flow/OnBecomeLive.h"
#include "shop/ToyShop.h"
#include "ui/GUIManager.h"
#include "ui/PanelMoney.h"

namespace tf {
namespace {

// The planned toys, one per level in play order, and the model template of each.
struct PlannedToy {
  const char* name;
  const char* model;
};
constexpr PlannedToy kToys[] = {{"Robot", "templates/toys/robot.json"},
                                {"Duck", "templates/toys/duck.json"},
                                {"Rocket", "templates/toys/rocket.json"},
                                {"Train", "templates/toys/train.json"}};
constexpr size_t kToyCount = sizeof(kToys) / sizeof(kToys[0]);

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines)
    all += line + "\n";
  return all;
}

float AngleBetween(Quat a, Quat b) {
  const float d = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.0f * std::acos(std::fmin(1.0f, d)) * 57.29578f;
}

class GameSceneTest : public ::testing::Test {
 protected:
  GameSceneTest() {
    RegisterAllComponents();
    InputSystem::Get().Reset();
    PointerEvents::Get().Reset();
    Sdk::ResetToOffline();
  }
  ~GameSceneTest() override {
    InputSystem::Get().Reset();
    PointerEvents::Get().Reset();
    Sdk::ResetToOffline();
  }

  AssetStore assets{DefaultAssetsRoot()};
};

TEST_F(GameSceneTest, LoadsWithAShelfForEveryPlannedToy) {
  Engine engine;
  AttachCameraServices(engine);
  LogCapture log;
  const LoadResult r = LoadSceneFile(engine.scene(), assets, "scenes/game.json");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(Joined(log.Texts(LogLevel::Warning)), "");
  EXPECT_EQ(Joined(log.Texts(LogLevel::Error)), "");

  GameManager* game = engine.scene().FindObjectOfType<GameManager>(true);
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->levels.size(), kToyCount) << "one level per planned toy";
  for (const auto& level : game->levels)
    EXPECT_TRUE(level);
  ASSERT_TRUE(game->toyShop);
  ToyShop& shop = *game->toyShop;
  ASSERT_EQ(shop.shelfData.size(), kToyCount);

  // Each toy's model, made the way the painting stage makes it, goes onto the shelf named
  // after it.
  for (const PlannedToy& toy : kToys) {
    SCOPED_TRACE(toy.name);
    const auto shelf =
        std::find_if(shop.shelfData.begin(), shop.shelfData.end(),
                     [&](const ToyShop::ShelfData& s) { return s.name == toy.name; });
    ASSERT_NE(shelf, shop.shelfData.end());
    ASSERT_TRUE(shelf->shelf);
    EXPECT_EQ(shelf->shelf->object().name(), std::string("Shelf") + toy.name);

    const LoadResult model = LoadSceneFile(engine.scene(), assets, toy.model);
    ASSERT_TRUE(model.ok) << model.error;
    ASSERT_EQ(model.roots.size(), 1u);
    EXPECT_EQ(model.roots[0]->name(), toy.name);
    SceneObject* painted = engine.scene().Instantiate(*model.roots[0]);
    log.Clear();
    shop.AddModel(painted, 0, 0);
    EXPECT_EQ(Joined(log.Texts(LogLevel::Error)), "");
    const Vec3 expected = shelf->shelf->position() + shelf->offset;
    EXPECT_LT(glm::length(painted->transform().position() - expected), 1e-4f);
  }
}

TEST_F(GameSceneTest, EveryStageCameraHasALiveNotifierAndTheTurningOnesWaitForTheTurn) {
  Engine engine;
  AttachCameraServices(engine);
  const LoadResult r = LoadSceneFile(engine.scene(), assets, "scenes/game.json");
  ASSERT_TRUE(r.ok) << r.error;
  GameManager* game = engine.scene().FindObjectOfType<GameManager>(true);
  ASSERT_NE(game, nullptr);

  const struct {
    const char* stage;
    Ref<VirtualCamera> camera;
    bool turns;
  } cameras[] = {{"unpack", game->unpackVC, true},
                 {"assembly", game->asmblVC, true},
                 {"painting", game->paintVC, false},
                 {"shop", game->shelfVC, false}};
  for (const auto& c : cameras) {
    SCOPED_TRACE(c.stage);
    ASSERT_TRUE(c.camera);
    OnBecomeLive* notifier = c.camera->GetComponent<OnBecomeLive>();
    ASSERT_NE(notifier, nullptr);
    RotateTo* turn = c.camera->GetComponent<RotateTo>();
    EXPECT_EQ(turn != nullptr, c.turns);
    EXPECT_EQ(notifier->HasExtention(), c.turns) << "the switch waits only for a turn";
    if (!turn) continue;
    // The notifier's live event starts the turn: raising it moves the camera off its pose.
    const Quat before = c.camera->transform().rotation();
    notifier->onBecomeLive.Invoke();
    engine.Step();
    EXPECT_GT(AngleBetween(c.camera->transform().rotation(), before), 0.01f);
  }
}

TEST_F(GameSceneTest, AHeadlessRunBringsTheFirstStageCameraOnWithoutErrors) {
  LogCapture log;
  GameOptions options;  // the default scene is the game's
  options.headless = true;
  options.frames = 240;  // 4 s: the switch and its turn take about 3.2 s
  options.width = 320;   // the flow does not depend on the picture's size
  options.height = 180;
  GameRunner runner(options);
  ASSERT_TRUE(runner.Start());
  ASSERT_EQ(runner.Run(), 0);

  Scene& scene = runner.engine().scene();
  GameManager* game = scene.FindObjectOfType<GameManager>(true);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->lvlIdx, 0);
  // Level 1 starts with assembly: its camera is on show, has finished its turn, and the stage
  // has begun.
  EXPECT_EQ(game->flowState(), "Assemble");
  CameraDirector* director = CameraDirector::Main();
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(director->ActiveVirtualCamera(), game->asmblVC.get());
  EXPECT_FALSE(director->IsBlending());
  RotateTo* turn = game->asmblVC->GetComponent<RotateTo>();
  ASSERT_NE(turn, nullptr);
  EXPECT_LT(AngleBetween(game->asmblVC->transform().localRotation(), turn->target), 0.01f);

  // The screen: the tutorial hint has faded in, the counter shows no money, the no-levels
  // pane is hidden.
  GUIManager* gui = GUIManager::self.get();
  ASSERT_NE(gui, nullptr);
  ASSERT_TRUE(gui->panelTutorial && gui->CanvasGroupTutorial && gui->PaneNoLevels);
  EXPECT_TRUE(gui->panelTutorial->activeSelf());
  EXPECT_FLOAT_EQ(gui->CanvasGroupTutorial->alpha, 1.0f);
  EXPECT_FALSE(gui->PaneNoLevels->activeSelf());
  ASSERT_TRUE(gui->panelMoney && gui->panelMoney->moneyText);
  EXPECT_EQ(gui->panelMoney->moneyText->text, "$ 0.0");

  EXPECT_EQ(Joined(log.Texts(LogLevel::Warning)), "");
  EXPECT_EQ(Joined(log.Texts(LogLevel::Error)), "");
}

}  // namespace
}  // namespace tf
