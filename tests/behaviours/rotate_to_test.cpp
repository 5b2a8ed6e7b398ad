// The rotate-to behaviour on a stage camera: how long a turn takes (the clock advances twice in
// the frame that ends the approach), the swing past the target and back, snapping back, and the
// extension flags it reports to the live-camera notifier.
//
// Frames use a delta of 1/64 s unless a case says otherwise, so the turn's clock sums exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "behaviours/OnBecomeLive.h"
#include "behaviours/RotateTo.h"
#include "core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneObject.h"

namespace tf {
namespace {

constexpr double kDelta = 1.0 / 64.0;
constexpr float kDegTol = 0.02f;

// The turn about y, in degrees (the tests only turn about y).
float YawOf(Quat q) {
  return 2.0f * std::atan2(q.y, q.w) * 57.29577951308232f;
}

struct Rig {
  std::unique_ptr<Engine> engine;
  SceneObject* object = nullptr;
  OnBecomeLive* notifier = nullptr;
  RotateTo* rotate = nullptr;
  int completed = 0;

  Rig(double delta, float speed, float targetYaw, float startYaw = 0.0f) {
    EngineConfig config;
    config.fixedFrameDelta = delta;
    engine = std::make_unique<Engine>(config);
    object = engine->scene().CreateObject("Assembly VC");
    object->transform().SetRotation(Euler(0.0f, startYaw, 0.0f));
    notifier = object->AddComponent<OnBecomeLive>();
    rotate = object->AddComponent<RotateTo>();
    rotate->speed = speed;
    rotate->target = Euler(0.0f, targetYaw, 0.0f);
    rotate->onComplete.AddListener([this] { ++completed; });
    engine->Step();  // one frame, so the frame delta is the configured one
  }
  float Yaw() const { return YawOf(object->transform().localRotation()); }
  // Steps until the turn completes; the number of frames after the one that activated it.
  int FramesToComplete(int limit = 2000) {
    const int before = completed;
    for (int frame = 0; frame < limit && completed == before; ++frame) {
      engine->Step();
      if (completed != before) return frame + 1;
    }
    return completed != before ? 0 : -1;
  }
};

TEST(RotateToTest, TurnTakesTwoOverSpeedWithTheClockAdvancingTwiceAtTheSettle) {
  struct Case {
    float speed;
    double delta;
    int framesAfterActivate;  // 0: the turn ends inside Activate
  };
  const Case cases[] = {
      {1.0f, kDelta, 126},  // 128 clock steps of 1/64: one in Activate, two in frame 63
      {2.0f, kDelta, 62},   // about one second
      {0.5f, kDelta, 254},  // the approach ends at 127/128, past 0.99
      {4.0f, kDelta, 30},  {1.0f, 0.5, 2},  // 0.5, 1.0 (+0.5 settle) = 1.5, then 2.0 ends
      {1.0f, 1.0, 0},   // 1.0 ends the approach, the settle step reaches 2 at once
      {1.0f, 1.5, 0},   // one long frame carries the clock past 2
      {2.0f, 0.75, 0},  // 1.5 and 3.0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "speed " << c.speed << ", delta " << c.delta);
    Rig rig(c.delta, c.speed, 40.0f);
    rig.rotate->Activate();
    const int frames = rig.completed == 1 ? 0 : rig.FramesToComplete();
    EXPECT_EQ(frames, c.framesAfterActivate);
    EXPECT_EQ(rig.completed, 1);
    // The end pose is the target exactly, not a blend that happens to be near it.
    const Quat end = rig.object->transform().localRotation();
    const Quat target = Euler(0.0f, 40.0f, 0.0f);
    EXPECT_FLOAT_EQ(end.x, target.x);
    EXPECT_FLOAT_EQ(end.y, target.y);
    EXPECT_FLOAT_EQ(end.z, target.z);
    EXPECT_FLOAT_EQ(end.w, target.w);
    rig.engine->Run(10);
    EXPECT_EQ(rig.completed, 1);
  }
}

TEST(RotateToTest, ApproachesThenSwingsAQuarterPastTheTargetAndBack) {
  Rig rig(kDelta, 1.0f, 40.0f);
  struct Sample {
    int frame;  // frames after the one that activated the turn
    float yaw;
  };
  // Clock t: (frame + 1) / 64 while approaching; (frame + 2) / 64 from frame 63 on, where the
  // pose is the unclamped slerp at t - (t - 1)^2.
  const Sample samples[] = {
      {0, 0.625f},        // the first step runs inside Activate
      {31, 20.0f},        // t = 0.5
      {62, 39.375f},      // t = 63/64, the last approach pose
      {63, 40.615234f},   // t = 65/64
      {94, 50.0f},        // t = 1.5: a quarter past the target
      {95, 49.990234f},   // t = 97/64
      {125, 40.615234f},  // t = 127/64
      {126, 40.0f},       // the end: the target
  };
  rig.rotate->Activate();
  int frame = 0;
  float maxYaw = rig.Yaw();
  for (const Sample& s : samples) {
    while (frame < s.frame) {
      rig.engine->Step();
      ++frame;
      maxYaw = std::max(maxYaw, rig.Yaw());
    }
    EXPECT_NEAR(rig.Yaw(), s.yaw, kDegTol) << "frame " << s.frame;
  }
  EXPECT_NEAR(maxYaw, 50.0f, kDegTol);
  EXPECT_EQ(rig.completed, 1);
}

TEST(RotateToTest, RestoreSnapsBackToTheRotationBeforeTheTurn) {
  Rig rig(kDelta, 2.0f, 60.0f, 10.0f);
  rig.rotate->Activate();
  ASSERT_GT(rig.FramesToComplete(), 0);
  EXPECT_NEAR(rig.Yaw(), 60.0f, kDegTol);

  rig.notifier->onBecomeNotLive.Invoke();  // the camera stops being live
  EXPECT_NEAR(rig.Yaw(), 10.0f, kDegTol);
  rig.engine->Run(5);
  EXPECT_NEAR(rig.Yaw(), 10.0f, kDegTol);
}

TEST(RotateToTest, RestoreDuringATurnIsOverwrittenAndTheTurnStillEnds) {
  Rig rig(kDelta, 1.0f, 40.0f, 0.0f);
  rig.rotate->Activate();
  rig.engine->Run(20);
  ASSERT_NEAR(rig.Yaw(), 40.0f * 21.0f / 64.0f, kDegTol);

  rig.rotate->Restore();
  EXPECT_NEAR(rig.Yaw(), 0.0f, kDegTol);
  rig.engine->Step();
  EXPECT_NEAR(rig.Yaw(), 40.0f * 22.0f / 64.0f, kDegTol);
  EXPECT_EQ(rig.FramesToComplete(), 126 - 21);
  EXPECT_NEAR(rig.Yaw(), 40.0f, kDegTol);
}

TEST(RotateToTest, RestoreBeforeAnyTurnLeavesTheObjectWhereItIs) {
  Rig rig(kDelta, 1.0f, 40.0f, 25.0f);
  rig.notifier->onBecomeNotLive.Invoke();
  EXPECT_NEAR(rig.Yaw(), 25.0f, kDegTol);
}

TEST(RotateToTest, ASecondActivateDuringATurnRunsASecondTurn) {
  Rig rig(kDelta, 1.0f, 40.0f, 0.0f);
  rig.rotate->Activate();
  rig.engine->Run(10);
  const float midYaw = rig.Yaw();
  rig.rotate->Activate();  // saves the pose in the middle of the first turn

  std::vector<int> completionFrames;
  for (int frame = 1; frame <= 300; ++frame) {
    const int before = rig.completed;
    rig.engine->Step();
    if (rig.completed != before) completionFrames.push_back(frame);
  }
  EXPECT_EQ(completionFrames, (std::vector<int>{116, 126}));
  EXPECT_NEAR(rig.Yaw(), 40.0f, kDegTol);

  rig.notifier->onBecomeNotLive.Invoke();
  EXPECT_NEAR(rig.Yaw(), midYaw, kDegTol);
}

TEST(RotateToTest, RegistersAsTheNotifiersExtensionAndCompletesItForGood) {
  Rig rig(kDelta, 2.0f, 40.0f);
  IOnBecomeLiveExtention* ext = rig.object->GetComponent<IOnBecomeLiveExtention>();
  ASSERT_EQ(ext, rig.notifier);
  EXPECT_EQ(rig.rotate->becomeLive.get(), ext);
  EXPECT_TRUE(ext->HasExtention());
  EXPECT_FALSE(ext->IsExtentionsComplete());

  // Listeners added after creation already see the extension complete.
  std::vector<bool> seen;
  rig.rotate->onComplete.AddListener([&] { seen.push_back(ext->IsExtentionsComplete()); });
  rig.rotate->Activate();
  rig.engine->Run(30);
  EXPECT_FALSE(ext->IsExtentionsComplete());
  ASSERT_GT(rig.FramesToComplete(), 0);
  EXPECT_TRUE(ext->IsExtentionsComplete());

  // Later live / not-live rounds and turns never clear it.
  for (int round = 0; round < 2; ++round) {
    rig.notifier->onBecomeNotLive.Invoke();
    rig.rotate->Activate();
    rig.engine->Run(5);
    EXPECT_TRUE(ext->IsExtentionsComplete());
    ASSERT_GT(rig.FramesToComplete(), 0);
  }
  EXPECT_EQ(seen, (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(ext->HasExtention());
}

TEST(RotateToTest, DeactivatingTheObjectStopsTheTurnWithoutCompleting) {
  Rig rig(kDelta, 1.0f, 40.0f);
  rig.rotate->Activate();
  rig.engine->Run(20);
  rig.object->SetActive(false);
  rig.engine->Run(200);
  rig.object->SetActive(true);
  rig.engine->Run(200);
  EXPECT_EQ(rig.completed, 0);
  EXPECT_FALSE(rig.notifier->IsExtentionsComplete());
  EXPECT_NEAR(rig.Yaw(), 40.0f * 21.0f / 64.0f, kDegTol);
}

TEST(RotateToTest, WithoutANotifierItReportsTheMissingPieceAndStillTurns) {
  LogCapture log;
  EngineConfig config;
  config.fixedFrameDelta = kDelta;
  Engine engine(config);
  SceneObject* o = engine.scene().CreateObject("Lonely VC");
  auto* rotate = o->AddComponent<RotateTo>();
  rotate->target = Euler(0.0f, 30.0f, 0.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no OnBecomeLive"));
  EXPECT_FALSE(rotate->becomeLive);

  engine.Step();
  rotate->Activate();
  engine.Run(200);
  EXPECT_NEAR(YawOf(o->transform().localRotation()), 30.0f, kDegTol);
}

}  // namespace
}  // namespace tf
