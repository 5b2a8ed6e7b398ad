// The shop in the game's own scene (scenes/game.json): nothing of it shows or ticks before the
// first toy is placed, and every toy's income label is seen in front of its toy and on screen
// from the shelf camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "app/game/GameRunner.h"
#include "core/Geometry.h"
#include "core/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraServices.h"
#include "engine/cameras/Screen.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/data/AssetStore.h"
#include "engine/data/SceneFile.h"
#include "engine/loop/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/Sdk.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "levels/LevelData.h"
#include "shop/IncomeDisplay.h"
#include "shop/ToyShop.h"
#include "ui/GUIManager.h"
#include "ui/PanelMoney.h"

namespace tf {
namespace {

class ShopSceneDataTest : public ::testing::Test {
 protected:
  ShopSceneDataTest() {
    RegisterAllComponents();
    Reset();
  }
  ~ShopSceneDataTest() override { Reset(); }
  static void Reset() { Sdk::ResetToOffline(); }
  AssetStore assets{DefaultAssetsRoot()};
};

TEST_F(ShopSceneDataTest, TheShopTicksAndItsMoneyShowsOnlyOnceAToyIsPlaced) {
  GameOptions options;
  options.headless = true;
  options.width = 320;
  options.height = 180;
  GameRunner runner(options);
  ASSERT_TRUE(runner.Start());
  Engine& engine = runner.engine();
  GameManager* game = engine.scene().FindObjectOfType<GameManager>(true);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->toyShop && game->levels.size() >= 1 && game->levels[0]);
  ToyShop& shop = *game->toyShop;
  GUIManager* gui = GUIManager::self.get();
  ASSERT_NE(gui, nullptr);
  ASSERT_TRUE(gui->panelMoney);
  SceneObject& moneyPanel = gui->panelMoney->object();

  // The first level's unpacking: no money counter on screen, no shop at work.
  uint64_t moneyShownOn = 0;
  for (int i = 0; i < 200; ++i) {
    engine.Step();
    if (!moneyShownOn && moneyPanel.activeInHierarchy()) moneyShownOn = Time::frameCount();
  }
  EXPECT_EQ(moneyShownOn, 0u) << "the money counter showed on frame " << moneyShownOn;
  EXPECT_FALSE(shop.enabled());
  EXPECT_FLOAT_EQ(shop.time, 0.0f) << "the income clock has not started";

  // The shop stage with the first level's toy: the first tick comes just over a second after
  // the toy is placed.
  const LevelData& level = *game->levels[0];
  ASSERT_TRUE(level.paintable);
  SceneObject* toy = engine.scene().Instantiate(*level.paintable.get());
  game->StartPlacing(toy);
  ASSERT_TRUE(engine.RunUntil([&] { return shop.totalMoney == level.moneyAdd; }, 600));
  const double placedAt = Time::timeAsDouble();
  ASSERT_GT(level.incomePerSec, 0);
  ASSERT_TRUE(engine.RunUntil([&] { return shop.totalMoney > level.moneyAdd; }, 600));
  const double firstTick = Time::timeAsDouble() - placedAt;
  EXPECT_GT(firstTick, 1.0);
  EXPECT_LE(firstTick, 1.0 + 1.5 * options.fixedDelta);
  EXPECT_EQ(shop.totalMoney, level.moneyAdd + level.incomePerSec);
}

// The corners and the middle of a label's box as drawn facing the camera, at the label's
// position.
std::vector<Vec3> LabelBox(const WorldText& text, Vec3 at, const Transform& camera) {
  const Vec3 scale = text.transform().lossyScale();
  const float size = std::max(text.fontSizeMax, text.fontSize);
  // Wide enough for "+" and three digits, as tall as a line.
  const float halfWidth = 0.5f * 4 * 0.5f * size * scale.x;
  const float halfHeight = 0.5f * 1.2f * size * scale.y;
  const Vec3 r = camera.right() * halfWidth, u = camera.up() * halfHeight;
  return {at, at - r - u, at + r - u, at - r + u, at + r + u};
}

TEST_F(ShopSceneDataTest, EveryIncomeLabelIsSeenInFrontOfItsToyFromTheShelfCamera) {
  Engine engine;
  AttachCameraServices(engine);
  LogCapture log;
  const LoadResult r = LoadSceneFile(engine.scene(), assets, "scenes/game.json");
  ASSERT_TRUE(r.ok) << r.error;
  Scene& scene = engine.scene();
  GameManager* game = scene.FindObjectOfType<GameManager>(true);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->toyShop && game->shelfVC);
  ToyShop& shop = *game->toyShop;
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  // The view the shop stage shows, at the window's default size.
  Screen::SetResolution(1280, 720);
  camera->transform().SetPosition(game->shelfVC->transform().position());
  camera->transform().SetRotation(game->shelfVC->transform().rotation());
  const Vec3 eye = camera->transform().position();

  // Every level's toy on its shelf, as the shop stage leaves them.
  struct Placed {
    std::string name;
    SceneObject* toy;
    IncomeDisplay* label;
  };
  std::vector<Placed> placed;
  for (const auto& level : game->levels) {
    ASSERT_TRUE(level && level->paintable);
    SceneObject* toy = scene.Instantiate(*level->paintable.get());
    shop.AddModel(toy, level->moneyAdd, level->incomePerSec);
    ASSERT_FALSE(shop.incomeRef.empty());
    IncomeDisplay* label = shop.incomeRef.back().display.get();
    ASSERT_NE(label, nullptr);
    placed.push_back({level->paintable.get()->name(), toy, label});
  }
  ASSERT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{});
  std::vector<const Renderer*> solids;
  for (const Renderer* renderer : scene.FindObjectsOfType<Renderer>())
    if (renderer->enabled()) solids.push_back(renderer);

  for (const Placed& p : placed) {
    SCOPED_TRACE(p.name);
    const WorldText* text = p.label->GetComponent<WorldText>();
    ASSERT_NE(text, nullptr);
    const Transform& label = p.label->transform();
    // At rest, and at the top of the float-up animation.
    const Vec3 rest = label.position();
    const Vec3 top =
        label.parent()->TransformPoint(label.localPosition() + Vec3{0, 1, 0} * p.label->yOffset);
    for (const Vec3& at : {rest, top}) {
      for (const Vec3& corner : LabelBox(*text, at, camera->transform())) {
        const Vec3 v = camera->WorldToViewportPoint(corner);
        EXPECT_TRUE(v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1)
            << "off screen at viewport (" << v.x << ", " << v.y << ", " << v.z << ")";
        // Nothing drawn stands between the camera and the label: not its own toy, not the
        // toys or boards of the shelf above.
        const float distance = glm::length(corner - eye);
        const Ray ray{eye, (corner - eye) / distance};
        for (const Renderer* solid : solids) {
          float hit = 0;
          if (solid->bounds().IntersectRay(ray, hit) && hit < distance)
            ADD_FAILURE() << "hidden behind " << solid->object().name();
        }
      }
    }
  }
}

}  // namespace
}  // namespace tf
