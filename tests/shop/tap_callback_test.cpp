// TapCallback: callbacks on every frame the pointer is held over the object's collider.
#include <gtest/gtest.h>

#include "engine/cameras/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "shop/TapCallback.h"

namespace tf {
namespace {

using K = PointerEvent::Kind;

// The camera is the main one and the button stands five units along z, so a test can find the
// button's screen point by projection instead of fixed pixels.
class TapCallbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AttachInput(engine);
    Camera* cam = scene.CreateObject("Main Camera")->AddComponent<Camera>();
    cam->isMain = true;
    SceneObject* button = scene.CreateObject("Button");
    button->transform().SetPosition({0.0f, 0.0f, 5.0f});
    collider = button->AddComponent<BoxCollider>();
    tap = button->AddComponent<TapCallback>();
    // One frame runs before the test body because the tap component looks up its collider on its
    // first frame.
    engine.Step();
  }
  Vec2 OnButton() const {
    const Vec3 p = Camera::main()->WorldToScreenPoint(tap->transform().position());
    return {p.x, p.y};
  }
  void Mouse(K kind, Vec2 at) {
    InputSystem::Of(engine).Feed({kind, PointerEvent::Source::Mouse, 0, at});
  }

  Engine engine;
  // Bound to the engine's scene, so it must stay declared after `engine`: members are initialised
  // in declaration order.
  Scene& scene = engine.scene();
  BoxCollider* collider = nullptr;
  TapCallback* tap = nullptr;
};

TEST_F(TapCallbackTest, FindsItsColliderOnItsFirstFrame) {
  EXPECT_EQ(tap->_collider.get(), collider);
}

TEST_F(TapCallbackTest, CallsSubscribersInOrderOnEveryFrameHeldOverTheCollider) {
  std::vector<int> calls;
  tap->Subscribe([&] { calls.push_back(1); });
  const ListenerId second = tap->Subscribe([&] { calls.push_back(2); });

  Mouse(K::Move, OnButton());
  engine.Run(2);
  EXPECT_TRUE(calls.empty()) << "hovering without a press does nothing";

  Mouse(K::Down, OnButton());
  // Two subscribers over three held frames give six calls, in the order of subscribing within each
  // frame.
  engine.Run(3);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 2, 1, 2})) << "each frame held, not once";

  calls.clear();
  tap->Unsubscribe(second);
  engine.Step();
  EXPECT_EQ(calls, (std::vector<int>{1}));

  calls.clear();
  Mouse(K::Move, {1.0f, 1.0f});  // held, but off the collider
  engine.Run(2);
  EXPECT_TRUE(calls.empty());
  // The release happens off the collider, so the frames back over the button show that position
  // alone, without a held press, calls nobody.
  Mouse(K::Up, {1.0f, 1.0f});
  Mouse(K::Move, OnButton());
  engine.Run(3);
  EXPECT_TRUE(calls.empty()) << "released";
}

}  // namespace
}  // namespace tf
