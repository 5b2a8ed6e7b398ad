// The real-time loop's clock, driven by a fake clock so nothing here depends on real time.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/FramePacer.h"

namespace tf {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

// A clock that only moves when told, and a sleep that moves it (recording each sleep).
struct FakeTime {
  Clock::time_point now{};
  std::vector<double> sleeps;  // seconds
  double oversleep = 0.0;      // extra seconds each sleep takes, like a busy system

  FramePacer Pacer() {
    return FramePacer([this] { return now; },
                      [this](Clock::duration d) {
                        sleeps.push_back(std::chrono::duration<double>(d).count());
                        now += d + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(oversleep));
                      });
  }
  void Advance(double seconds) {
    now += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  }
};

TEST(FramePacer, MeasuresTheRealTimeBetweenFrames) {
  FakeTime t;
  FramePacer pacer = t.Pacer();
  EXPECT_EQ(pacer.BeginFrame(), 0.0);  // nothing to measure yet
  for (double step : {0.016, 0.1, 0.0, 2.5}) {
    t.Advance(step);
    EXPECT_NEAR(pacer.BeginFrame(), step, 1e-9);
    EXPECT_NEAR(pacer.lastDelta(), step, 1e-9);
  }
  EXPECT_EQ(pacer.frames(), 5u);
  EXPECT_TRUE(t.sleeps.empty());  // no cap, no waiting
}

TEST(FramePacer, CapWaitsOutTheRestOfTheFrameOnlyWhenEarly) {
  struct Case {
    double maxFps, frameWork, expectedSleep, expectedDelta;
  };
  const Case cases[] = {
      {50, 0.005, 0.015, 0.02},  // early: sleeps to 1/50 s
      {50, 0.02, 0.0, 0.02},     // exactly on time
      {50, 0.05, 0.0, 0.05},     // late: no sleep, the real delta
      {0, 0.001, 0.0, 0.001},    // uncapped
      {-30, 0.001, 0.0, 0.001},  // a negative cap is no cap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.maxFps << " fps, " << c.frameWork << " s of work");
    FakeTime t;
    FramePacer pacer = t.Pacer();
    pacer.SetMaxFps(c.maxFps);
    EXPECT_GE(pacer.maxFps(), 0.0);
    pacer.BeginFrame();
    t.Advance(c.frameWork);
    EXPECT_NEAR(pacer.BeginFrame(), c.expectedDelta, 1e-6);
    const double slept = t.sleeps.empty() ? 0.0 : t.sleeps[0];
    EXPECT_NEAR(slept, c.expectedSleep, 1e-6);
    EXPECT_LE(t.sleeps.size(), 1u);
  }
}

TEST(FramePacer, OversleepingShowsInTheDelta) {
  FakeTime t;
  t.oversleep = 0.003;
  FramePacer pacer = t.Pacer();
  pacer.SetMaxFps(100);
  pacer.BeginFrame();
  EXPECT_NEAR(pacer.BeginFrame(), 0.013, 1e-6);
}

TEST(FramePacer, FpsIsAveragedOverHalfASecond) {
  FakeTime t;
  FramePacer pacer = t.Pacer();
  pacer.BeginFrame();
  for (int i = 0; i < 12; ++i) {  // 12 frames of 1/25 s: still under half a second
    t.Advance(0.04);
    pacer.BeginFrame();
  }
  EXPECT_EQ(pacer.fps(), 0.0);
  t.Advance(0.04);
  pacer.BeginFrame();
  EXPECT_NEAR(pacer.fps(), 25.0, 1e-6);
  // A slower stretch shows once its half second is complete.
  for (int i = 0; i < 3; ++i) {
    t.Advance(0.125);
    pacer.BeginFrame();
  }
  EXPECT_NEAR(pacer.fps(), 25.0, 1e-6);
  t.Advance(0.125);
  pacer.BeginFrame();
  EXPECT_NEAR(pacer.fps(), 8.0, 1e-6);
}

}  // namespace
}  // namespace tf
