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

// One log shared by all the Clickables, so the tests can check the order of callbacks across
// objects and not just within one.
std::vector<std::string> gEvents;

// Writes each callback as the object's name, a dot and the event. Two Clickables on one object
// leave the same text twice, which the test that counts "Near.down" depends on.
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
    // One frame runs here so that the boxes' components are past their first frame, because
    // pointer callbacks skip components that are not. What that frame logged is then thrown away,
    // and each test starts from an empty log.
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
  // Works through the main camera, so it can be used only once SetUp has made one. Near and Far
  // both lie on the camera's axis and so share the same screen point, which lets the tests aim at
  // Far through Near.
  Vec2 ScreenOf(SceneObject* o) {
    const Vec3 p = Camera::main()->WorldToScreenPoint(o->transform().position());
    return {p.x, p.y};
  }
  void Mouse(K kind, Vec2 at) {
    InputSystem::Of(engine).Feed({kind, PointerEvent::Source::Mouse, 0, at});
  }
  // Steps one frame and returns what it logged. Of the Update entries it keeps Near's alone, as a
  // marker that shows whether pointer callbacks came before the updates; those of Far and Side
  // would only lengthen each expected list. The log is emptied so that the next call returns its
  // own frame.
  V Frame() {
    engine.Step();
    V out;
    for (const std::string& e : gEvents)
      if (e.find(".update") == std::string::npos || e.rfind("Near", 0) == 0) out.push_back(e);
    gEvents.clear();
    return out;
  }

  // Static because it is called while the engine member is being initialised. The test that adds a
  // component from FixedUpdate needs a fixed step to run within its frame.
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
  // Within a frame the press, drag or release comes first, then exit, enter and over, and then the
  // updates. Near gets the drag although the pointer is over Side, and later also the release, for
  // which Side gets nothing.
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
  // Lets the release through, so that the next Down counts as a new press.
  Frame();
  far->SetActive(false);
  Mouse(K::Down, ScreenOf(near));
  // Far was under the pointer a frame ago, but being inactive it is not even told that the pointer
  // left.
  EXPECT_EQ(Frame(), (V{"Near.update"}));
}

TEST_F(PointerEventsTest, AFastTapReachesTheColliderAsPressThenRelease) {
  Mouse(K::Down, ScreenOf(near));
  Mouse(K::Up, ScreenOf(near));
  EXPECT_EQ(Frame(), (V{"Near.down", "Near.enter", "Near.over", "Near.update"}));
  EXPECT_EQ(Frame(), (V{"Near.up", "Near.over", "Near.update"}));
}

TEST_F(PointerEventsTest, ComponentsGetNoPointerCallbackBeforeTheirFirstFrame) {
  // Hovering first gets the enter callback out of the way before the frame under test.
  Mouse(K::Move, ScreenOf(near));
  Frame();
  // Added during this frame's fixed step: after the first-frame hooks, before pointer events.
  struct AddsDuringFixedStep : Component {
    void FixedUpdate() override {
      // The flag limits this to one extra Clickable, however many fixed steps run.
      if (!object().GetComponent<AddsDuringFixedStep>()->done) object().AddComponent<Clickable>();
      done = true;
    }
    bool done = false;
  };
  near->AddComponent<AddsDuringFixedStep>();
  Mouse(K::Down, ScreenOf(near));
  V events = Frame();
  // Near has two Clickables by now. A count of 2 would mean that the one added in mid-frame had
  // received the press before its own first frame.
  EXPECT_EQ(std::count(events.begin(), events.end(), "Near.down"), 1);
}

TEST_F(PointerEventsTest, AScriptPressesAndReleasesOverANamedObjectOnChosenFrames) {
  const uint64_t now = Time::frameCount();
  InputScript script;
  // The entries give no position, just a name, so the pointer goes to wherever that object is.
  // SetUp has run one frame, so `now` is 1: the next frame, 2, has nothing to do, Side is pressed
  // in frame 3 and released in frame 4. The entry for "Missing" falls in frame 4 too; it logs an
  // error, presses nothing and still lets the script finish.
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

TEST_F(PointerEventsTest, ReceiversReadTheHitThatReachedThem) {
  struct Records : Component {
    // The hit is copied inside the callback because the test looks at it only after the frame is
    // over.
    void OnMouseDown() override { down = PointerEvents::Current().hit(); }
    void OnMouseUp() override {
      upPress = PointerEvents::Current().pressHit();
      upNow = PointerEvents::Current().hit();
    }
    PointerHit down, upPress, upNow;
  };
  auto* rec = near->AddComponent<Records>();
  // Gives the recorder its first frame; without it the press below would pass it by.
  Frame();
  // A few pixels off the centre, so that the recorded screen position cannot match by being the
  // centre of the object.
  const Vec2 at = ScreenOf(near) + Vec2(3, 2);
  Mouse(K::Down, at);
  Frame();
  EXPECT_EQ(rec->down.collider.get(), near->GetComponent<BoxCollider>());
  EXPECT_EQ(rec->down.screenPosition, at);
  EXPECT_NEAR(rec->down.point.z, 4.5f, 1e-4f) << "the unit box's face towards the camera";
  EXPECT_NEAR(rec->down.normal.z, -1.0f, 1e-4f);
  EXPECT_NEAR(rec->down.distance, 4.5f, 0.01f);

  Mouse(K::Up, ScreenOf(side));  // released over another collider
  Frame();
  EXPECT_EQ(rec->upPress.collider.get(), near->GetComponent<BoxCollider>());
  EXPECT_EQ(rec->upPress.screenPosition, at);
  // The press hit stays as it was at the moment of pressing, while the current hit follows the
  // pointer. That is how a receiver can tell a release on itself from one elsewhere.
  EXPECT_EQ(rec->upNow.collider.get(), side->GetComponent<BoxCollider>());
}

// A touch-screen laptop: a tap with a finger, then the mouse hovering and clicking.
TEST_F(PointerEventsTest, TheMouseHoversAndClicksAgainAfterAFingerTap) {
  InputSystem::Of(engine).Feed({K::Down, PointerEvent::Source::Touch, 0, ScreenOf(near)});
  InputSystem::Of(engine).Feed({K::Up, PointerEvent::Source::Touch, 0, ScreenOf(near)});
  EXPECT_EQ(Frame(), (V{"Near.down", "Near.enter", "Near.over", "Near.update"}));
  EXPECT_EQ(Frame(), (V{"Near.up", "Near.over", "Near.update"}));
  // The exit comes one frame after the release. In the release frame itself Near still gets its
  // over callback.
  EXPECT_EQ(Frame(), (V{"Near.exit", "Near.update"})) << "a lifted finger hovers nothing";
  Mouse(K::Move, ScreenOf(side));
  EXPECT_EQ(Frame(), (V{"Side.enter", "Side.over", "Near.update"}));
  Mouse(K::Down, ScreenOf(side));
  Mouse(K::Up, ScreenOf(side));
  EXPECT_EQ(Frame(), (V{"Side.down", "Side.over", "Near.update"}));
  EXPECT_EQ(Frame(), (V{"Side.up", "Side.over", "Near.update"}));
}

}  // namespace
}  // namespace tf
