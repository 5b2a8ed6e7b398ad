#include "engine/random/RandomStream.h"

#include <algorithm>

namespace tf {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
}  // namespace

void RandomStream::Seed(uint64_t seed, uint64_t stream) {
  // The reference seeding of PCG32, so its published sequences can be checked.
  state_ = 0;
  increment_ = (stream << 1u) | 1u;
  NextUint();
  state_ += seed;
  NextUint();
}

uint32_t RandomStream::NextUint() {
  const uint64_t old = state_;
  state_ = old * kMultiplier + increment_;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31u));
}

uint32_t RandomStream::NextBelow(uint32_t bound) {
  if (bound == 0) return 0;
  uint64_t m = static_cast<uint64_t>(NextUint()) * bound;
  auto low = static_cast<uint32_t>(m);
  if (low < bound) {
    // Reject the few products that would make low values more likely.
    const uint32_t threshold = (0u - bound) % bound;
    while (low < threshold) {
      m = static_cast<uint64_t>(NextUint()) * bound;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<uint32_t>(m >> 32u);
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The span of any two ints fits in 32 unsigned bits.
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) -
                                          static_cast<int64_t>(minInclusive));
  return static_cast<int>(static_cast<int64_t>(minInclusive) + NextBelow(span));
}

float RandomStream::Range(float min, float max) {
  const float v = min + (max - min) * Value();
  // Rounding in the blend must not step outside the range the caller asked for.
  return std::clamp(v, std::min(min, max), std::max(min, max));
}

float RandomStream::Value() {
  constexpr double kSteps = 16777215.0;  // 2^24 - 1: every step is exact in a float
  return static_cast<float>(static_cast<double>(NextUint() >> 8u) / kSteps);
}

}  // namespace tf
