// Random numbers: the ranges game code draws from, and the same numbers for the same seed on
// every platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/random/Random.h"

namespace tf {
namespace {

// The published first outputs of PCG32 seeded with (42, 54).
TEST(RandomStreamTest, MatchesTheReferenceGenerator) {
  RandomStream r(42, 54);
  const uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                               0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
  for (uint32_t e : expected)
    EXPECT_EQ(r.NextUint(), e);
}

// Power-of-two ranges take the top bits of each output, so these follow from the reference.
TEST(RandomStreamTest, BoundedDrawsAndValuesFollowFromTheRawSequence) {
  RandomStream r(42, 54);
  EXPECT_EQ(r.Range(0, 256), 0xa1);
  EXPECT_EQ(r.Range(10, 10 + 256), 10 + 0x7b);
  EXPECT_EQ(r.Range(-128, 128), -128 + 0xba);
  EXPECT_FLOAT_EQ(r.Value(), static_cast<float>(0x83d2f2 / 16777215.0));
}

TEST(RandomStreamTest, IntRangeReachesMinAndNeverMax) {
  struct Case {
    int min, max;
  };
  const Case cases[] = {
      {0, 4}, {-3, 3}, {5, 6}, {0, 7}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 2, INT_MAX}};
  RandomStream r(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << ")");
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = r.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      ++seen[v];
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(int64_t{c.max} - c.min)) << "every value drawn";
  }
  for (int i = 0; i < 2000; ++i)
    ASSERT_LT(r.Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(RandomStreamTest, EmptyOrReversedIntRangeGivesMin) {
  struct Case {
    int min, max;
  };
  const Case cases[] = {{5, 5}, {5, 2}, {0, -1}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MIN}};
  RandomStream r(3);
  for (const Case& c : cases)
    EXPECT_EQ(r.Range(c.min, c.max), c.min) << c.min << ", " << c.max;
}

TEST(RandomStreamTest, IntRangeIsEvenlySpread) {
  // Each face of a few small dice within 5% of its share.
  for (int faces : {2, 6, 7, 10}) {
    RandomStream r(11);
    std::vector<int> counts(faces, 0);
    for (int i = 0; i < faces * 4000; ++i)
      ++counts[r.Range(0, faces)];
    for (int f = 0; f < faces; ++f)
      EXPECT_NEAR(counts[f], 4000, 200) << "faces " << faces << " face " << f;
  }
  // A range of 3 * 2^30 values: wrapping 32-bit outputs into it would draw the lowest third
  // half of the time; uniform draws land there a third of the time.
  RandomStream r(13);
  const int64_t min = INT_MIN;
  const int64_t third = int64_t{1} << 30;
  const int max = static_cast<int>(min + 3 * third);
  int low = 0;
  const int draws = 30000;
  for (int i = 0; i < draws; ++i)
    low += r.Range(INT_MIN, max) < min + third;
  EXPECT_NEAR(low, draws / 3, draws / 50);
}

TEST(RandomStreamTest, FloatRangeStaysInsideBothEnds) {
  struct Case {
    float a, b;
  };
  const Case cases[] = {{0, 1}, {0.1f, 0.3f}, {-5, 5}, {3, -2}, {2, 2}, {1e6f, 1e6f + 1}};
  RandomStream r(5);
  for (const Case& c : cases) {
    const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    float seenLo = hi, seenHi = lo;
    for (int i = 0; i < 5000; ++i) {
      const float v = r.Range(c.a, c.b);
      ASSERT_GE(v, lo) << c.a << ", " << c.b;
      ASSERT_LE(v, hi) << c.a << ", " << c.b;
      seenLo = std::min(seenLo, v);
      seenHi = std::max(seenHi, v);
    }
    EXPECT_LE(seenLo, lo + (hi - lo) * 0.01f) << "reaches near the low end";
    EXPECT_GE(seenHi, hi - (hi - lo) * 0.01f) << "reaches near the high end";
  }
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
  auto draw = [] {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(static_cast<float>(Random::Range(0, 4)));
      out.push_back(Random::value());
      out.push_back(Random::Range(-1.0f, 1.0f));
    }
    return out;
  };
  Random::InitState(1234);
  const std::vector<float> first = draw();
  Random::InitState(1234);
  EXPECT_EQ(draw(), first);
  Random::InitState(1235);
  EXPECT_NE(draw(), first);
  for (int i = 0; i < 1000; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

TEST(RandomTest, EveryRunDrawsTheSameNumbersWhateverRanBefore) {
  auto run = [](bool reseedFirst) {
    Engine engine;
    if (reseedFirst) Random::InitState(99);
    std::vector<int> out;
    for (int i = 0; i < 20; ++i)
      out.push_back(Random::Range(0, 1000));
    return out;
  };
  const std::vector<int> first = run(false);
  run(true);  // a run that reseeds and draws in between
  EXPECT_EQ(run(false), first);
}

}  // namespace
}  // namespace tf
