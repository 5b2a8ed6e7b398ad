// Two engines, each with its own scene, stepped alternately in one process: each frame of one
// sees only its own pointer, clock, physics, cameras and random numbers, whatever the other did
// in between.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/scene/Context.h"
#include "engine/time/Time.h"

namespace tf {
namespace {

// What one scene's component saw of the static facades in each of its frames.
struct Observer : Component {
  std::vector<uint64_t> frames;
  std::vector<bool> held;
  std::vector<bool> rayHits;
  int presses = 0;
  void Update() override {
    frames.push_back(Time::frameCount());
    held.push_back(Input::GetMouseButton(0));
    rayHits.push_back(Physics::Raycast(Camera::main()->ScreenPointToRay(Input::mousePosition())));
  }
  void OnMouseDown() override { ++presses; }
};

struct World {
  explicit World(float gravityY) {
    AttachInput(engine);
    AttachPhysics(engine);
    Physics::SetGravity({0.0f, gravityY, 0.0f});
    auto* cam = engine.scene().CreateObject("Main Camera")->AddComponent<Camera>();
    cam->isMain = true;
    cam->transform().SetPosition({0.0f, 0.0f, -5.0f});
    SceneObject* box = engine.scene().CreateObject("Box");
    box->AddComponent<BoxCollider>();
    observer = box->AddComponent<Observer>();
    body = engine.scene().CreateObject("Body")->AddComponent<Rigidbody>();
    body->transform().SetPosition({10.0f, 0.0f, 0.0f});
  }
  void Press() {
    const Vec3 centre = Camera::MainOf(engine.scene())->WorldToScreenPoint(Vec3{0.0f});
    InputSystem::Of(engine).Feed(
        {PointerEvent::Kind::Down, PointerEvent::Source::Mouse, 0, {centre.x, centre.y}});
  }
  Engine engine;
  Observer* observer = nullptr;
  Rigidbody* body = nullptr;
};

TEST(TwoEngines, SteppedAlternatelyEachSeesOnlyItsOwnInputTimeAndPhysics) {
  World a(-10.0f);
  World b(0.0f);
  a.engine.Step();
  b.engine.Step();
  a.Press();  // only a's pointer goes down, over a's box
  for (int i = 0; i < 3; ++i) {
    a.engine.Step();
    b.engine.Step();
  }
  a.engine.Step();

  EXPECT_EQ(a.observer->frames, (std::vector<uint64_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(b.observer->frames, (std::vector<uint64_t>{1, 2, 3, 4}));
  EXPECT_EQ(a.observer->presses, 1);
  EXPECT_EQ(b.observer->presses, 0) << "a press fed to one engine reaches only its scene";
  EXPECT_EQ(a.observer->held, (std::vector<bool>{false, true, true, true, true}));
  EXPECT_EQ(b.observer->held, (std::vector<bool>(4, false)));
  EXPECT_EQ(PointerEvents::Of(a.engine).pressed(), &a.observer->object());
  EXPECT_EQ(PointerEvents::Of(b.engine).pressed(), nullptr);
  // a's mouse sits over a's box; b's never moved from the corner, where nothing is.
  EXPECT_TRUE(a.observer->rayHits.back());
  EXPECT_FALSE(b.observer->rayHits.back());
  // Each scene falls under its own gravity.
  EXPECT_LT(a.body->velocity.y, 0.0f);
  EXPECT_EQ(b.body->velocity.y, 0.0f);
}

TEST(TwoEngines, TimeScaleAndRandomNumbersStayWithTheirEngine) {
  Engine reference;
  std::vector<float> expected;
  for (int i = 0; i < 4; ++i)
    expected.push_back(Random::value());

  Engine a;
  Engine b;
  std::vector<float> drawn;
  for (int i = 0; i < 4; ++i) {
    a.Step();
    drawn.push_back(Random::value());
    b.Step();
    Time::SetTimeScale(0.5f);
    Random::value();  // b's draws never move a's sequence
    Random::value();
  }
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(a.scene().clock().timeScale, 1.0);
  EXPECT_EQ(b.scene().clock().timeScale, 0.5);
  EXPECT_DOUBLE_EQ(a.scene().clock().time, 4.0 / 60.0);
  a.Step();
  EXPECT_EQ(Time::frameCount(), 5u);
  b.Step();
  EXPECT_EQ(Time::frameCount(), 5u);
  EXPECT_EQ(Time::timeScale(), 0.5f);
}

TEST(TwoEngines, EndingOneLeavesTheOtherWhole) {
  auto a = std::make_unique<World>(-10.0f);
  World b(-1.0f);
  a->engine.Step();
  b.engine.Step();
  b.Press();
  a.reset();
  b.engine.Step();
  EXPECT_EQ(b.observer->presses, 1);
  EXPECT_EQ(b.observer->frames, (std::vector<uint64_t>{1, 2}));
  EXPECT_EQ(Physics::gravity(), Vec3(0.0f, -1.0f, 0.0f));
}

}  // namespace
}  // namespace tf
