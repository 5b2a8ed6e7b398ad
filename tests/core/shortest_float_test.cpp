// The shortest round-trip text of floats and doubles: the fallback the web build uses (its
// libc++ has no floating-point std::to_chars) must write exactly what std::to_chars writes,
// or scene data and logs would read differently in the browser.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "core/ShortestFloat.h"

namespace tf {
namespace {

template <typename T>
std::string StdScientific(T v) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::scientific);
  return std::string(buf, res.ptr);
}

TEST(ShortestFloatTest, HandPickedValuesMatchToChars) {
  const float floats[] = {0.0f, -0.0f, 0.5f, 1.0f, 3.0f, 0.1f, 1.0f / 3.0f, -2.75f, 1e7f,
                          123456789.0f, 16777216.0f, std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::epsilon(),
                          // Powers of two, whose neighbours below are closer than above.
                          std::ldexp(1.0f, -40), std::ldexp(1.0f, 90), 9.999999e-5f};
  for (float v : floats)
    EXPECT_EQ(ShortestScientificFallback(v), StdScientific(v)) << "float " << v;
  const double doubles[] = {0.0,
                            -0.0,
                            0.1,
                            0.3,
                            2.0 / 3.0,
                            1e23,
                            5e-324,
                            9007199254740993.0,
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::lowest(),
                            std::numeric_limits<double>::epsilon(),
                            std::ldexp(1.0, -1000),
                            std::ldexp(1.0, 1000),
                            123.456};
  for (double v : doubles)
    EXPECT_EQ(ShortestScientificFallback(v), StdScientific(v)) << "double " << v;
}

// Every bit pattern is as likely as any other, so tiny, huge, subnormal and power-of-two
// values all come up, not only the numbers designers type.
TEST(ShortestFloatTest, RandomBitPatternsMatchToChars) {
  std::mt19937_64 rng(20240611);
  int floatMismatches = 0, doubleMismatches = 0;
  for (int i = 0; i < 20000; ++i) {
    const auto f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
    if (std::isfinite(f) && ShortestScientificFallback(f) != StdScientific(f)) {
      if (++floatMismatches <= 5) ADD_FAILURE() << "float " << StdScientific(f);
    }
    const auto d = std::bit_cast<double>(rng());
    if (std::isfinite(d) && ShortestScientificFallback(d) != StdScientific(d)) {
      if (++doubleMismatches <= 5) ADD_FAILURE() << "double " << StdScientific(d);
    }
  }
  EXPECT_EQ(floatMismatches, 0);
  EXPECT_EQ(doubleMismatches, 0);
}

TEST(ShortestFloatTest, EveryPowerOfTwoFloatMatchesToChars) {
  for (int e = -149; e <= 127; ++e) {
    const float v = std::ldexp(1.0f, e);
    EXPECT_EQ(ShortestScientificFallback(v), StdScientific(v)) << "2^" << e;
  }
}

}  // namespace
}  // namespace tf
