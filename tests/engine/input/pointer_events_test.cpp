// Per-object pointer callbacks through colliders, in the order a frame delivers them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/PointerEvents.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Layers.h"
#include "engine/time/Time.h"

namespace tf {
namespace {

std::vector<std::string> gEvents;

struct Clickable : Component {
  void OnMouseDown() override { gEvents.push_back(name() + ".down"); }
  void OnMouseDrag() override { gEvents.push_back(name() + ".drag"); }
  void OnMouseUp() override { gEvents.push_back(name() + ".up"); }
  void OnMouseEnter() override { gEvents.push_back(name() + ".enter"); }
  void OnMouseExit() override { gEvents.push_back(name() + ".exit"); }
  void OnMouseOver() override { gEvents.push_back(name() + ".over"); }
  void Update() override { gEvents.push_back(name() + ".update"); }
};

using V = std::vector<std::string>;
using K = PointerEvent::Kind;

class PointerEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gEvents.clear();
    AttachInput(engine);
    auto* cam = scene.CreateObject("Main Camera")->AddComponent<Camera>();
    cam->isMain = true;
    // Two boxes ahead of the camera: Near hides Far at the screen centre.
    near = Box("Near", {0, 0, 5});
    far = Box("Far", {0, 0, 10});
    side = Box("Side", {3, 0, 10});
    engine.Step();
    gEvents.clear();
  }
  SceneObject* Box(const char* name, Vec3 at) {
    SceneObject* o = scene.CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>();
    o->AddComponent<Clickable>();
    return o;
  }
  Vec2 ScreenOf(SceneObject* o) {
    const Vec3 p = Camera::main()->WorldToScreenPoint(o->transform().position());
    return {p.x, p.y};
  }
  void Mouse(K kind, Vec2 at) { engine.input().Feed({kind, PointerEvent::Source::Mouse, 0, at}); }
  V Frame() {
    engine.Step();
    V out;
    for (const std::string& e : gEvents)
      if (e.find(".update") == std::string::npos || e.rfind("Near", 0) == 0) out.push_back(e);
    gEvents.clear();
    return out;
  }

  static EngineConfig OneFixedStepPerFrame() {
    EngineConfig c;
    c.fixedFrameDelta = 0.02;
    return c;
  }
  Engine engine{OneFixedStepPerFrame()};
  Scene& scene = engine.scene();
  SceneObject *near = nullptr, *far = nullptr, *side = nullptr;
};

TEST_F(PointerEventsTest, PressDragAndReleaseGoToThePressedColliderBeforeUpdates) {
  Mouse(K::Move, ScreenOf(near));
  EXPECT_EQ(Frame(), (V{"Near.enter", "Near.over", "Near.update"}));
  Mouse(K::Down, ScreenOf(near));
  EXPECT_EQ(Frame(), (V{"Near.down", "Near.over", "Near.update"}));
  Mouse(K::Move, ScreenOf(side));  // dragging away: drag still goes to the pressed one
  EXPECT_EQ(Frame(), (V{"Near.drag", "Near.exit", "Side.enter", "Side.over", "Near.update"}));
  EXPECT_EQ(Frame(), (V{"Near.drag", "Side.over", "Near.update"})) << "held still: drag again";
  Mouse(K::Up, ScreenOf(side));
  EXPECT_EQ(Frame(), (V{"Near.up", "Side.over", "Near.update"}));
}

TEST_F(PointerEventsTest, IgnoreRaycastLayerAndInactiveObjectsAreSkipped) {
  near->SetLayer(Layers::kIgnoreRaycast);
  Mouse(K::Down, ScreenOf(near));
  EXPECT_EQ(Frame(), (V{"Far.down", "Far.enter", "Far.over", "Near.update"}));
  Mouse(K::Up, ScreenOf(near));
  Frame();
  far->SetActive(false);
  Mouse(K::Down, ScreenOf(near));
  EXPECT_EQ(Frame(), (V{"Near.update"}));
}

TEST_F(PointerEventsTest, AFastTapReachesTheColliderAsPressThenRelease) {
  Mouse(K::Down, ScreenOf(near));
  Mouse(K::Up, ScreenOf(near));
  EXPECT_EQ(Frame(), (V{"Near.down", "Near.enter", "Near.over", "Near.update"}));
  EXPECT_EQ(Frame(), (V{"Near.up", "Near.over", "Near.update"}));
}

TEST_F(PointerEventsTest, ComponentsGetNoPointerCallbackBeforeTheirFirstFrame) {
  Mouse(K::Move, ScreenOf(near));
  Frame();
  // Added during this frame's fixed step: after the first-frame hooks, before pointer events.
  struct AddsDuringFixedStep : Component {
    void FixedUpdate() override {
      if (!object().GetComponent<AddsDuringFixedStep>()->done) object().AddComponent<Clickable>();
      done = true;
    }
    bool done = false;
  };
  near->AddComponent<AddsDuringFixedStep>();
  Mouse(K::Down, ScreenOf(near));
  V events = Frame();
  EXPECT_EQ(std::count(events.begin(), events.end(), "Near.down"), 1);
}

TEST_F(PointerEventsTest, AScriptPressesAndReleasesOverANamedObjectOnChosenFrames) {
  const uint64_t now = Time::frameCount();
  InputScript script;
  script.Add({now + 2, K::Down, PointerEvent::Source::Mouse, 0, std::nullopt, "Side"});
  script.Add({now + 3, K::Up, PointerEvent::Source::Mouse, 0, std::nullopt, "Side"});
  script.Add({now + 3, K::Down, PointerEvent::Source::Mouse, 0, std::nullopt, "Missing"});
  script.Attach();
  LogCapture log;
  EXPECT_EQ(Frame(), (V{"Near.update"}));
  EXPECT_EQ(Frame(), (V{"Side.down", "Side.enter", "Side.over", "Near.update"}));
  EXPECT_EQ(Frame(), (V{"Side.up", "Side.over", "Near.update"}));
  EXPECT_TRUE(script.finished());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Input script: no active object named Missing"));
}

}  // namespace
}  // namespace tf
