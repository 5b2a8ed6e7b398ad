// Turning a model by dragging over it: the sphere it adds to catch the pointer, which axis a
// drag turns and by how much, the Free / Busy / Locked state the painting stage relies on, the
// collider stepping aside during a long still press, and turning back to the starting rotation.
//
// Pointer motion is fed as the platform reports it: the "Mouse X" / "Mouse Y" axes are pixels
// moved this frame x 0.1, so 0.6 pixels is an axis value of 0.06. Frames are 1/64 s unless a
// case says otherwise, so the still-hold timer sums exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "behaviours/DragRotate.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace tf {
namespace {

using State = DragRotate::State;

constexpr double kDelta = 1.0 / 64.0;
const Vec2 kCentre{100.0f, 100.0f};  // on screen, over the model's sphere

bool SameRotation(Quat a, Quat b, float tolerance = 1e-5f) {
  const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 1.0f - d <= tolerance;
}

struct Rig {
  std::unique_ptr<Engine> engine;
  SceneObject* model = nullptr;
  DragRotate* drag = nullptr;
  Vec2 pointer = kCentre;

  explicit Rig(double delta = kDelta, Quat start = kQuatIdentity) {
    EngineConfig config;
    config.fixedFrameDelta = delta;
    engine = std::make_unique<Engine>(config);
    AttachInput(*engine);
    AttachPhysics(*engine);
    Screen::SetResolution(200, 200);
    SceneObject* cam = engine->scene().CreateObject("Main Camera");
    cam->transform().SetPosition({0.0f, 1.0f, -6.0f});
    cam->AddComponent<Camera>()->isMain = true;
    model = engine->scene().CreateObject("Toy");
    model->transform().SetRotation(start);
    drag = model->AddComponent<DragRotate>();
    engine->Step();  // the first frame
  }
  Quat rotation() const { return model->transform().rotation(); }
  SphereCollider* sphere() const { return drag->trigger.get(); }

  void Press() {
    InputSystem::Of(*engine).Feed(
        {PointerEvent::Kind::Down, PointerEvent::Source::Mouse, 0, pointer});
    engine->Step();
  }
  void Release() {
    InputSystem::Of(*engine).Feed(
        {PointerEvent::Kind::Up, PointerEvent::Source::Mouse, 0, pointer});
    engine->Step();
  }
  // One frame of the hold, the pointer moved by (dx, dy) pixels in it.
  void Drag(float dx, float dy) {
    if (dx != 0.0f || dy != 0.0f) {
      pointer += Vec2{dx, dy};
      InputSystem::Of(*engine).Feed(
          {PointerEvent::Kind::Move, PointerEvent::Source::Mouse, 0, pointer});
    }
    engine->Step();
  }
  void HoldStill(int frames) {
    for (int i = 0; i < frames; ++i)
      Drag(0.0f, 0.0f);
  }
};

TEST(DragRotateTest, FirstFrameAddsTheSphereAndRemembersTheStartingRotation) {
  const Quat start = Euler(0.0f, 30.0f, 0.0f);
  Rig rig(kDelta, start);
  ASSERT_NE(rig.sphere(), nullptr);
  EXPECT_EQ(rig.sphere()->radius, 1.7f);
  EXPECT_EQ(rig.sphere()->center, Vec3(0.0f, 1.0f, 0.0f));
  EXPECT_TRUE(rig.sphere()->enabled());
  EXPECT_EQ(rig.model->GetComponent<SphereCollider>(), rig.sphere());
  EXPECT_EQ(rig.drag->state, State::Free);
  EXPECT_FALSE(rig.drag->canPitch);
  EXPECT_TRUE(rig.drag->isYaw);
  EXPECT_TRUE(SameRotation(rig.drag->defaultRot, start));
}

TEST(DragRotateTest, FirstDragStepPicksTheAxisAndTurnsByThreeDegreesPerAxisUnit) {
  struct Case {
    const char* what;
    float dx, dy;  // pixels
    bool canPitch;
    Vec3 euler;  // the turn expected, degrees (x = pitch, y = yaw)
    State state;
    bool isYaw;
  };
  const Case cases[] = {
      {"x 0.06, y 0.02: yaw", 0.6f, 0.2f, false, {0.0f, -0.18f, 0.0f}, State::Busy, true},
      {"x exactly 0.05: still", 0.5f, 0.0f, false, {0.0f, 0.0f, 0.0f}, State::Free, true},
      {"left drag yaws the other way", -2.0f, 0.5f, false, {0.0f, 0.6f, 0.0f}, State::Busy, true},
      {"equal axes: pitch", 2.0f, 2.0f, true, {0.6f, 0.0f, 0.0f}, State::Busy, false},
      {"equal axes, no pitching", 2.0f, 2.0f, false, {0.0f, 0.0f, 0.0f}, State::Free, false},
      {"vertical, no pitching", 0.0f, 5.0f, false, {0.0f, 0.0f, 0.0f}, State::Free, false},
      {"vertical: pitch", 0.0f, 5.0f, true, {1.5f, 0.0f, 0.0f}, State::Busy, false},
      {"y exactly 0.1: still", 0.0f, 1.0f, true, {0.0f, 0.0f, 0.0f}, State::Free, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.drag->canPitch = c.canPitch;
    rig.Press();
    rig.Drag(c.dx, c.dy);
    EXPECT_TRUE(SameRotation(rig.rotation(), Euler(c.euler), 1e-9f));
    EXPECT_EQ(rig.drag->state, c.state);
    EXPECT_EQ(rig.drag->isYaw, c.isYaw);
    // A turning step restarts the timer at this frame's delta; a still one adds the delta.
    EXPECT_FLOAT_EQ(rig.drag->time, static_cast<float>(kDelta));
  }
}

TEST(DragRotateTest, TurnsAboutTheModelsOwnAxes) {
  Rig rig(kDelta, Euler(0.0f, 90.0f, 0.0f));
  rig.drag->canPitch = true;
  rig.Press();
  rig.Drag(0.0f, 10.0f);  // pitch 3 degrees about the model's own side axis
  EXPECT_TRUE(SameRotation(rig.rotation(), Euler(0.0f, 90.0f, 0.0f) * Euler(3.0f, 0.0f, 0.0f)));
}

TEST(DragRotateTest, WhileBusyTheNextGestureKeepsTheAxisOfThePreviousOne) {
  Rig rig;
  rig.drag->canPitch = true;
  rig.Press();
  rig.Drag(0.0f, 5.0f);  // a pitch
  rig.Release();
  ASSERT_EQ(rig.drag->state, State::Busy);  // releasing does not end it
  const Quat pitched = rig.rotation();

  rig.Press();
  rig.Drag(5.0f, 0.0f);  // horizontal, but the axis is still pitch
  EXPECT_TRUE(SameRotation(rig.rotation(), pitched, 1e-9f));
  EXPECT_FALSE(rig.drag->isYaw);
  EXPECT_FLOAT_EQ(rig.drag->time, static_cast<float>(kDelta));
}

// Notes, in its per-frame work, whether the sphere takes part in ray casts, as the painting
// stage's part choice (which runs after the pointer phase) would find it.
class SphereProbe : public Component {
 public:
  const DragRotate* drag = nullptr;
  std::vector<bool> enabledInUpdate;
  void Update() override { enabledInUpdate.push_back(drag->trigger->enabled()); }
};

TEST(DragRotateTest, LongStillHoldFreesTheStateAndPutsTheSphereAside) {
  Rig rig;
  auto* probe = rig.engine->scene().CreateObject("Probe")->AddComponent<SphereProbe>();
  probe->drag = rig.drag;
  rig.Press();
  rig.Drag(2.0f, 0.0f);  // Busy, timer at 1/64
  rig.HoldStill(19);     // timer at 20/64
  EXPECT_TRUE(rig.sphere()->enabled());
  EXPECT_EQ(rig.drag->state, State::Busy);
  probe->enabledInUpdate.clear();
  rig.HoldStill(1);  // more than 0.3 s without turning
  EXPECT_FALSE(rig.sphere()->enabled());
  EXPECT_EQ(rig.drag->state, State::Free);

  EXPECT_FALSE(probe->enabledInUpdate.back());

  // The hold goes on: the sphere keeps being put aside before the frames' per-frame work. With
  // nothing behind it the pointer has left it, which restarts the still timer, so it is back
  // for a single frame now and then (when the first put-asides wear off) and is then put aside
  // again.
  rig.HoldStill(60);
  ASSERT_EQ(probe->enabledInUpdate.size(), 61u);
  for (size_t i = 1; i < probe->enabledInUpdate.size(); ++i)
    EXPECT_FALSE(probe->enabledInUpdate[i] && probe->enabledInUpdate[i - 1]) << "frame " << i;
  EXPECT_EQ(rig.drag->state, State::Free);
}

TEST(DragRotateTest, SphereComesBackThreeTenthsOfASecondAfterTheLastStillStep) {
  Rig rig;
  rig.Press();
  rig.HoldStill(20);  // timer at 20/64
  rig.HoldStill(1);   // the one step that puts the sphere aside
  ASSERT_FALSE(rig.sphere()->enabled());
  rig.Release();
  for (int i = 0; i < 16; ++i)
    rig.engine->Step();  // 0.28 s after that step
  EXPECT_FALSE(rig.sphere()->enabled());
  for (int i = 0; i < 3; ++i)
    rig.engine->Step();  // 0.33 s
  EXPECT_TRUE(rig.sphere()->enabled());
}

TEST(DragRotateTest, ReleasingOrLeavingRestartsTheStillTimerButKeepsTheState) {
  Rig rig;
  rig.Press();
  rig.HoldStill(15);
  rig.Release();
  rig.Press();
  rig.HoldStill(15);  // 30 still frames in all, but not in one hold
  EXPECT_TRUE(rig.sphere()->enabled());
  EXPECT_FLOAT_EQ(rig.drag->time, 15.0f / 64.0f);

  for (void (DragRotate::*callback)() : {&DragRotate::OnMouseUp, &DragRotate::OnMouseExit}) {
    rig.drag->time = 0.2f;
    rig.drag->state = State::Busy;
    (rig.drag->*callback)();
    EXPECT_EQ(rig.drag->time, 0.0f);
    EXPECT_EQ(rig.drag->state, State::Busy);
  }
}

TEST(DragRotateTest, LockedOrDisabledDragsNeitherTurnNorCountTime) {
  for (bool disable : {false, true}) {
    SCOPED_TRACE(disable ? "disabled" : "locked");
    Rig rig;
    rig.drag->canPitch = true;
    if (disable) {
      rig.drag->SetEnabled(false);
    } else {
      rig.drag->state = State::Locked;
    }
    rig.Press();
    rig.Drag(5.0f, 0.0f);
    rig.Drag(0.0f, 5.0f);
    rig.HoldStill(30);
    EXPECT_TRUE(SameRotation(rig.rotation(), kQuatIdentity, 1e-9f));
    EXPECT_EQ(rig.drag->time, 0.0f);
    EXPECT_TRUE(rig.sphere()->enabled());
    EXPECT_EQ(rig.drag->state, disable ? State::Free : State::Locked);
  }
}

TEST(DragRotateTest, RestoreHorisonTurnsBackInFifteenStepsAtSixtyFramesPerSecond) {
  Rig rig(1.0 / 60.0);
  const Quat turned = Euler(20.0f, 70.0f, 0.0f);
  rig.model->transform().SetRotation(turned);
  rig.drag->StartRoutine(rig.drag->RestoreHorison());  // step 1
  EXPECT_EQ(rig.drag->state, State::Locked);
  EXPECT_TRUE(SameRotation(rig.rotation(), Lerp(turned, kQuatIdentity, 4.0f / 60.0f)));
  for (int step = 2; step <= 14; ++step) {
    rig.engine->Step();
    ASSERT_EQ(rig.drag->state, State::Locked) << "step " << step;
  }
  EXPECT_FALSE(SameRotation(rig.rotation(), kQuatIdentity));
  rig.engine->Step();  // step 15
  EXPECT_EQ(rig.drag->state, State::Free);
  const Quat q = rig.rotation();
  const Quat d = rig.drag->defaultRot;
  EXPECT_EQ(Vec4(q.x, q.y, q.z, q.w), Vec4(d.x, d.y, d.z, d.w));
}

TEST(DragRotateTest, CancelPitchAndTheEditingFlagStartARestore) {
  Rig rig;
  rig.model->transform().SetRotation(Euler(10.0f, 0.0f, 0.0f));
  rig.drag->CancelPitch();
  EXPECT_EQ(rig.drag->state, State::Locked);
  rig.engine->Run(20);
  EXPECT_EQ(rig.drag->state, State::Free);
  EXPECT_TRUE(SameRotation(rig.rotation(), kQuatIdentity, 1e-9f));

  rig.model->transform().SetRotation(Euler(10.0f, 0.0f, 0.0f));
  rig.drag->test = true;
  rig.drag->OnValidate();
  EXPECT_FALSE(rig.drag->test);
  EXPECT_EQ(rig.drag->state, State::Locked);
}

}  // namespace
}  // namespace tf
