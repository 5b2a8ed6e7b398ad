// The stage cameras frame the toy for the screen they are on: on a phone held upright
// (390 x 844 dp) the pins of the unpacking frame stand far enough apart for a finger, at least
// 44 dp between any two, and the frame stays on screen; turned, it stays on screen with its pins
// at least 40 dp apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "app/game/GameRunner.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraDirector.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "flow/GameManager.h"
#include "support/GameStatics.h"
#include "unpack/ToyPartsFrame.h"
#include "unpack/ToyPin.h"

namespace tf {
namespace {

struct Phone {
  const char* name;
  int width, height;
  double ratio;
  float minSpacing;  // dp between the two closest pins
};

class StageFramingTest : public ::testing::TestWithParam<Phone> {
 protected:
  StageFramingTest() {
    RegisterAllComponents();
    ResetGameStatics();
  }
  ~StageFramingTest() override { ResetGameStatics(); }
};

TEST_P(StageFramingTest, ThePinsOfTheFrameAreAFingerApartAndOnScreen) {
  const Phone phone = GetParam();
  GameOptions options;
  options.headless = true;
  options.frames = 1;
  options.width = phone.width;
  options.height = phone.height;
  options.pixelRatio = phone.ratio;
  GameRunner runner(options);
  ASSERT_TRUE(runner.Start());
  Engine& engine = runner.engine();
  GameManager* game = engine.scene().FindObjectOfType<GameManager>(true);
  ASSERT_NE(game, nullptr);
  // Until the frame is out of its pack and the view has settled on it.
  for (int i = 0; i < 900; ++i) {
    engine.Step();
    if (game->flowState() == GameManager::FlowState::Unpack && game->frame &&
        game->frame->object().activeInHierarchy() && !CameraDirector::Main()->IsBlending() &&
        i > 520)
      break;
  }
  ASSERT_TRUE(game->frame);
  const Camera* cam = Camera::main();
  std::vector<Vec2> pins;
  for (const Ref<ToyPin>& pin : game->frame->pins) {
    if (!pin) continue;
    const Vec3 p = cam->WorldToScreenPoint(pin->transform().position());
    pins.emplace_back(p.x / phone.ratio, p.y / phone.ratio);
  }
  ASSERT_GE(pins.size(), 2u);
  const float w = static_cast<float>(phone.width / phone.ratio);
  const float h = static_cast<float>(phone.height / phone.ratio);
  float closest = 1e9f;
  for (size_t i = 0; i < pins.size(); ++i) {
    EXPECT_TRUE(pins[i].x > 0 && pins[i].x < w && pins[i].y > 0 && pins[i].y < h)
        << "pin " << i << " at " << pins[i].x << ", " << pins[i].y << " on " << phone.name;
    for (size_t j = i + 1; j < pins.size(); ++j)
      closest = std::min(closest, glm::length(pins[i] - pins[j]));
  }
  EXPECT_GE(closest, phone.minSpacing) << phone.name;
}

INSTANTIATE_TEST_SUITE_P(Phones, StageFramingTest,
                         // Turned, the phone's 390 dp are the height and the frame, framed
                         // whole with the table, comes out a little smaller.
                         ::testing::Values(Phone{"Upright", 1170, 2532, 3, 44.0f},
                                           Phone{"Landscape", 2532, 1170, 3, 40.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf
