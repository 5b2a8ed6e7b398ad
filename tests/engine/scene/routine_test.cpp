// Routines as game code uses them: started on a component, advanced by the frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/time/Time.h"

namespace tf {
namespace {

// Starts coroutines on a component and steps the engine by hand, checking in which frame, and
// where in it, each one resumes and what ends it. StartRoutine runs the body up to its first wait;
// later resumes come from inside engine.Step. The routines report through a trace, counter or flag
// passed by reference, so that variable has to outlive their last resume. The fixture supplies one
// engine and one runner, while the timing test builds an engine per case because it needs its own
// frame length.
struct Runner : Component {};

class RoutineTest : public ::testing::Test {
 protected:
  Engine engine;
  // Members are initialized in declaration order, and scene, obj and runner are each built from
  // one declared above, so the engine has to stay first.
  Scene& scene = engine.scene();
  SceneObject* obj = scene.CreateObject("Runner");
  Runner* runner = obj->AddComponent<Runner>();
  std::vector<std::string> trace;
};

Routine Steps(std::vector<std::string>& trace) {
  trace.push_back("first");
  co_await WaitNextFrame();
  trace.push_back("second");
  co_await WaitNextFrame();
  trace.push_back("third");
}

TEST_F(RoutineTest, FirstStepRunsInsideTheStartingCall) {
  runner->StartRoutine(Steps(trace));
  EXPECT_EQ(trace, (std::vector<std::string>{"first"}));
  engine.Step();
  EXPECT_EQ(trace.back(), "second");
  engine.Step();
  EXPECT_EQ(trace.back(), "third");
  // One step more than the routine has waits: a finished routine must not be resumed again.
  engine.Step();
  EXPECT_EQ(trace.size(), 3u);
}

// Both branches wait for the flag to become true, so one set of expectations serves WaitUntil and
// WaitWhile.
Routine WaitOnFlag(const bool& flag, std::vector<std::string>& trace, bool until) {
  if (until) {
    // The lambda captures by reference, which holds across the wait because the parameters live in
    // the coroutine frame.
    co_await WaitUntil([&] { return flag; });
  } else {
    co_await WaitWhile([&] { return !flag; });
  }
  trace.push_back("done");
}

TEST_F(RoutineTest, PredicateIsTestedAtOnceThenOncePerFrame) {
  for (bool until : {true, false}) {
    trace.clear();
    bool flag = true;
    runner->StartRoutine(WaitOnFlag(flag, trace, until));
    EXPECT_EQ(trace.size(), 1u) << "already true: no frame is lost";

    trace.clear();
    flag = false;
    runner->StartRoutine(WaitOnFlag(flag, trace, until));
    // Three frames test the predicate without resuming the body; the first frame after the flag
    // turns true finishes it.
    engine.Run(3);
    EXPECT_TRUE(trace.empty());
    flag = true;
    engine.Step();
    EXPECT_EQ(trace.size(), 1u);
  }
}

Routine Sleeper(double seconds, int& frameDone) {
  co_await WaitSeconds(seconds);
  frameDone = static_cast<int>(Time::frameCount());
}

TEST(RoutineSeconds, EndsOnTheFirstFrameAtWhichEnoughGameTimePassed) {
  struct Case {
    double frameDelta, wait;
    int expectedFrame;
  } cases[] = {
      {0.1, 0.5, 5},  // 0.1 * 5 sums to just under 0.5 in binary: still the fifth frame
      {0.1, 0.55, 6},  {1.0 / 60.0, 1.0, 60},
      {0.25, 0.0, 1},  // a zero wait still waits for the next frame
      {0.02, 0.3, 15},
  };
  // The expected frame is an absolute count, so each case needs a fresh engine. With a delta of
  // 0.1 and a wait of 0.55, five frames give only 0.5 and the sixth gives 0.6, hence frame 6.
  for (const Case& k : cases) {
    EngineConfig cfg;
    cfg.fixedFrameDelta = k.frameDelta;
    Engine engine(cfg);
    auto* r = engine.scene().CreateObject("R")->AddComponent<Runner>();
    int frameDone = -1;
    r->StartRoutine(Sleeper(k.wait, frameDone));
    // The two extra frames let a late resume show up as a wrong frame number instead of the
    // initial -1.
    engine.Run(k.expectedFrame + 2);
    EXPECT_EQ(frameDone, k.expectedFrame) << "delta " << k.frameDelta << " wait " << k.wait;
  }
}

TEST_F(RoutineTest, SecondsWaitsAreFrozenAtTimeScaleZero) {
  int frameDone = -1;
  runner->StartRoutine(Sleeper(0.1, frameDone));
  Time::SetTimeScale(0);
  engine.Run(100);
  EXPECT_EQ(frameDone, -1);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  Time::SetTimeScale(1);
  engine.Run(7);
  // Frames are still counted while game time stands still: 100 frozen ones, then the six that make
  // up 0.1 s, give 106.
  EXPECT_EQ(frameDone, 106);
}

// Records what the frame had done when the routine resumed.
struct FrameOrderProbe : Component {
  std::vector<std::string>* trace = nullptr;
  void Update() override { trace->push_back("update"); }
};

Routine EndOfFrame(std::vector<std::string>& trace) {
  co_await WaitEndOfFrame();
  trace.push_back("end of frame");
  co_await WaitNextFrame();
  trace.push_back("next frame");
}

TEST_F(RoutineTest, EndOfFrameWaitsRunAfterAllPerFrameWork) {
  auto* probe = scene.CreateObject("Probe")->AddComponent<FrameOrderProbe>();
  // Update writes through this pointer, so it has to be set before the first Step.
  probe->trace = &trace;
  engine.AddPhaseHook(FramePhase::Render, [&] { trace.push_back("render"); });
  runner->StartRoutine(EndOfFrame(trace));
  engine.Step();
  engine.Step();
  // In the second frame the next-frame wait resumes after Update but before Render, whereas the
  // end-of-frame wait of the first frame came after both.
  EXPECT_EQ(trace, (std::vector<std::string>{"update", "render", "end of frame", "update",
                                             "next frame", "render"}));
}

Routine FixedSteps(int& count) {
  while (true) {
    co_await WaitFixedStep();
    // The increment follows the wait, so starting the routine leaves the count at zero and each
    // fixed step adds one.
    ++count;
  }
}

TEST_F(RoutineTest, FixedStepWaitsResumeOncePerFixedStep) {
  int count = 0;
  runner->StartRoutine(FixedSteps(count));
  engine.Run(6);  // 0.1 s of game time = five 0.02 s steps
  EXPECT_EQ(count, 5);
}

Routine Forever(int& resumes) {
  while (true) {
    co_await WaitNextFrame();
    ++resumes;
  }
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectStopsItsRoutines) {
  int resumes = 0;
  runner->StartRoutine(Forever(resumes));
  runner->StartRoutine(Forever(resumes));  // several on one component
  engine.Step();
  EXPECT_EQ(resumes, 2);
  obj->SetActive(false);
  engine.Run(3);
  EXPECT_EQ(resumes, 2);
  obj->SetActive(true);  // reactivation does not bring them back
  engine.Run(3);
  EXPECT_EQ(resumes, 2);

  runner->StartRoutine(Forever(resumes));
  engine.Step();
  // Only the new routine adds to the count, taking it from 2 to 3; had the two stopped ones come
  // back, it would be higher.
  EXPECT_EQ(resumes, 3);
  scene.Destroy(obj);
  engine.Step();  // still resumes in the frame of the request: the object exists until its end
  EXPECT_EQ(resumes, 4);
  engine.Run(3);
  EXPECT_EQ(resumes, 4);
  EXPECT_EQ(scene.routines().ActiveCount(), 0u);
}

Routine Frames(int frames, int& resumes) {
  for (int i = 0; i < frames; ++i) {
    co_await WaitNextFrame();
    ++resumes;
  }
}

TEST_F(RoutineTest, StoppingOneComponentsRoutinesLeavesAnothersRunning) {
  SceneObject* otherObj = scene.CreateObject("Other");
  Runner* other = otherObj->AddComponent<Runner>();
  int mine = 0, theirs = 0;
  // Started in turn, so the two components' routines interleave; one of each ends early, in
  // the middle of its component's list.
  runner->StartRoutine(Forever(mine));
  other->StartRoutine(Forever(theirs));
  runner->StartRoutine(Frames(1, mine));
  other->StartRoutine(Frames(1, theirs));
  runner->StartRoutine(Forever(mine));
  other->StartRoutine(Forever(theirs));
  EXPECT_EQ(runner->RunningRoutineCount(), 3u);
  engine.Step();
  // Each component has two endless routines and one that ends after a single frame, so the first
  // step adds three to each count and leaves two running.
  EXPECT_EQ(mine, 3);
  EXPECT_EQ(theirs, 3);
  EXPECT_EQ(runner->RunningRoutineCount(), 2u);
  EXPECT_EQ(other->RunningRoutineCount(), 2u);

  obj->SetActive(false);
  engine.Run(2);
  EXPECT_EQ(mine, 3);
  // Two routines over two frames add four to the earlier three.
  EXPECT_EQ(theirs, 7) << "the other component's two routines run on";
  EXPECT_EQ(runner->RunningRoutineCount(), 0u);
  EXPECT_EQ(other->RunningRoutineCount(), 2u);
  scene.Destroy(otherObj);
  engine.Step();
  engine.Step();
  EXPECT_EQ(scene.routines().ActiveCount(), 0u);
}

Routine DeactivatesItself(SceneObject* o, std::vector<std::string>& trace) {
  co_await WaitNextFrame();
  o->SetActive(false);
  trace.push_back("after deactivating");  // runs on to the next wait, then stops there
  co_await WaitNextFrame();
  trace.push_back("never");
}

// A coroutine may be destroyed only while suspended, so one that stops itself has to reach its
// next wait first.
TEST_F(RoutineTest, ARoutineThatDeactivatesItsObjectStopsAtItsNextWait) {
  runner->StartRoutine(DeactivatesItself(obj, trace));
  engine.Run(4);
  EXPECT_EQ(trace, (std::vector<std::string>{"after deactivating"}));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAnError) {
  LogCapture log;
  obj->SetActive(false);
  EXPECT_FALSE(runner->StartRoutine(Steps(trace)));
  // Calling Steps runs none of its body; the first step belongs to StartRoutine, so a refusal
  // leaves the trace empty.
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

Routine Throws() {
  // Waiting first makes the exception surface inside the frame loop and not in the StartRoutine
  // call.
  co_await WaitNextFrame();
  throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithAnErrorLine) {
  LogCapture log;
  runner->StartRoutine(Throws());
  // The first step throws; the second shows that the loop carries on afterwards.
  engine.Run(2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
  EXPECT_EQ(scene.routines().ActiveCount(), 0u);
}

}  // namespace
}  // namespace tf
