// The row of stars on the win panel: each star fills during its own second, a quarter of a
// second after the one before, with its light bobbing; then the rays of each flash out and back;
// at the end the stars rest filled, lit from the resting distance, rays at full power; and the
// light sweeps round them for as long as the row is enabled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "ui/StarsFixture.h"

namespace tf {
namespace {

// A frame delta that adds up exactly, so the frames land on the quarter seconds.
constexpr double kDelta = 1.0 / 64.0;

EngineConfig Delta(double d) {
  EngineConfig c;
  c.fixedFrameDelta = d;
  return c;
}

class StarsManagerTest : public ::testing::Test {
 protected:
  explicit StarsManagerTest(int count = 4) : engine(Delta(kDelta)) {
    Canvas* canvas = CreateCanvas(engine.scene(), "Canvas");
    row = MakeStarsRow(engine.scene(), &canvas->transform(), count);
    engine.Step();
  }

  // Steps until the shared time reads `time` in the given phase (0 fill, 1 rays).
  void StepTo(int phase, float time) {
    while (phase_ < phase || row.manager->time < time) {
      const float before = row.manager->time;
      engine.Step();
      if (row.manager->time < before) ++phase_;
      ASSERT_LT(Time::frameCount(), 1000u) << "the row never got there";
    }
    ASSERT_EQ(phase_, phase);
    ASSERT_FLOAT_EQ(row.manager->time, time);
  }

  Engine engine;
  StarsRow row;
  int phase_ = 0;
};

TEST_F(StarsManagerTest, EachStarFillsDuringItsOwnSecond) {
  row.manager->ShowStars(4);
  EXPECT_FLOAT_EQ(row.manager->step, 0.25f);
  // time, then each star's expected fill: star i fills from i/4 to i/4 + 1 seconds.
  const struct {
    float time;
    float fill[4];
  } cases[] = {
      {0.125f, {0.125f, 0.0f, 0.0f, 0.0f}},  {0.5f, {0.5f, 0.25f, 0.0f, 0.0f}},
      {0.75f, {0.75f, 0.5f, 0.25f, 0.0f}},   {1.0f, {1.0f, 0.75f, 0.5f, 0.25f}},
      {1.25f, {1.0f, 1.0f, 0.75f, 0.5f}},    {1.75f, {1.0f, 1.0f, 1.0f, 1.0f}},
      {1.984375f, {1.0f, 1.0f, 1.0f, 1.0f}},
  };
  for (const auto& c : cases) {
    StepTo(0, c.time);
    for (size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << "time " << c.time << ", star " << i);
      EXPECT_FLOAT_EQ(row.Completness(i), c.fill[i]);
      EXPECT_NEAR(row.LightDist(i), -1.2f * std::sin(7.98f * c.fill[i]) * 0.5f - 0.5f, 1e-5f);
    }
  }
}

TEST_F(StarsManagerTest, TheFillPhaseEndsOnceTheTimeReachesTwoSeconds) {
  row.manager->ShowStars(4);
  StepTo(0, 1.984375f);  // the last frame below 2 s
  EXPECT_FLOAT_EQ(row.RaysPow(3), 0.0f) << "no rays yet";
  engine.Step();
  // The frame that reached 2 s starts the rays phase at once: its time is one frame in.
  EXPECT_FLOAT_EQ(row.manager->time, static_cast<float>(kDelta));
  EXPECT_FLOAT_EQ(row.RaysPow(0), 1.7f * std::pow(2.0f * 2.0f * kDelta - 1.0f, 2.0f));
}

TEST_F(StarsManagerTest, EachStarsRaysFadeToNothingAtItsMidpointAndComeBack) {
  row.manager->ShowStars(4);
  // The rays run twice as fast: star i is at its midpoint when 2 * time - i/4 = 0.5.
  const struct {
    float time;
    float power[4];
  } cases[] = {
      {0.125f, {0.25f, 1.0f, 1.0f, 1.0f}},  // star 0 halfway to its midpoint
      {0.25f, {0.0f, 0.25f, 1.0f, 1.0f}},   // star 0 at its midpoint
      {0.375f, {0.25f, 0.0f, 0.25f, 1.0f}},
      {0.625f, {1.0f, 1.0f, 0.25f, 0.0f}},  // star 3 at its midpoint
      {0.875f, {1.0f, 1.0f, 1.0f, 1.0f}},
  };
  for (const auto& c : cases) {
    StepTo(1, c.time);
    for (size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << "time " << c.time << ", star " << i);
      EXPECT_NEAR(row.RaysPow(i), 1.7f * c.power[i], 1e-5f);
    }
  }
}

TEST_F(StarsManagerTest, TheStarsRestFilledLitFromTheRestingDistanceWithFullRays) {
  const struct { float lightDist, raysPow; } cases[] = {{-1.2f, 1.7f}, {-0.8f, 2.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "lightDist " << c.lightDist << ", raysPow " << c.raysPow);
    row.manager->lightDist = c.lightDist;
    row.manager->raysPow = c.raysPow;
    row.manager->ShowStars(4);
    engine.Run(4 * 64 + 8);  // both phases of 2 s
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(row.Completness(i), 1.0f);
      EXPECT_FLOAT_EQ(row.LightDist(i), c.lightDist);
      EXPECT_FLOAT_EQ(row.RaysPow(i), c.raysPow);
    }
    // And they stay so.
    engine.Run(64);
    EXPECT_FLOAT_EQ(row.LightDist(0), c.lightDist);
    EXPECT_FLOAT_EQ(row.RaysPow(0), c.raysPow);
  }
}

TEST_F(StarsManagerTest, TheDefaultsAreTheRestingDistanceAndFullRayPower) {
  StarsManager fresh;
  EXPECT_FLOAT_EQ(fresh.lightDist, -1.2f);
  EXPECT_FLOAT_EQ(fresh.raysPow, 1.7f);
}

TEST_F(StarsManagerTest, TheLightSweepsRoundEveryStarUntilTheRowIsDisabled) {
  row.manager->ShowStars(4);
  for (int frame = 0; frame < 300; ++frame) {
    engine.Step();
    for (size_t i = 0; i < 4; ++i)
      ASSERT_FLOAT_EQ(row.LightDir(i), 3.0f * Time::time()) << "frame " << frame << ", star " << i;
  }
  row.manager->SetEnabled(false);
  engine.Step();  // the sweep sees the row disabled after this frame's turn
  const float last = row.LightDir(0);
  engine.Run(30);
  for (size_t i = 0; i < 4; ++i)
    EXPECT_FLOAT_EQ(row.LightDir(i), last) << "star " << i;
}

TEST_F(StarsManagerTest, OnlyTheFirstQuantityStarsAreDriven) {
  row.manager->ShowStars(2);
  EXPECT_FLOAT_EQ(row.manager->step, 0.5f);
  engine.Run(2 * 64 + 4);
  EXPECT_FLOAT_EQ(row.Completness(1), 1.0f);
  EXPECT_FLOAT_EQ(row.Completness(2), 0.0f);
  EXPECT_FLOAT_EQ(row.LightDir(3), 0.0f);
}

class ShortStarsRowTest : public StarsManagerTest {
 protected:
  ShortStarsRowTest() : StarsManagerTest(3) {}
};

TEST_F(ShortStarsRowTest, TooFewStarsAreReportedAndThoseThereAreStillFill) {
  LogCapture log;
  row.manager->ShowStars(4);
  EXPECT_TRUE(log.Contains("StarsManager: \"Stars\" has 3 stars, 4 to show"));
  engine.Run(4 * 64 + 8);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(row.Completness(i), 1.0f);
    EXPECT_FLOAT_EQ(row.RaysPow(i), 1.7f);
  }
}

}  // namespace
}  // namespace tf
