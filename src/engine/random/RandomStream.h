#pragma once
// RandomStream: a small seedable generator (PCG32, XSH-RR output) that gives the same numbers
// on every platform and standard library: all arithmetic is on fixed-width integers, and
// bounded integers use Lemire's multiply-and-reject method, so they are exactly uniform.
#include <cstdint>

namespace tf {

class RandomStream {
 public:
  // The stream selector picks one of 2^63 independent sequences for the same seed.
  explicit RandomStream(uint64_t seed = kDefaultSeed, uint64_t stream = kDefaultStream) {
    Seed(seed, stream);
  }
  void Seed(uint64_t seed, uint64_t stream = kDefaultStream);

  // Uniform over all 32-bit values.
  uint32_t NextUint();
  // Uniform over [0, bound); 0 when bound is 0.
  uint32_t NextBelow(uint32_t bound);

  // Uniform over [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
  int Range(int minInclusive, int maxExclusive);
  // Uniform over [min, max], both ends included (the ends may come in either order).
  float Range(float min, float max);
  // Uniform over [0, 1], both ends included, in steps of 1 / (2^24 - 1).
  float Value();

  static constexpr uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;
  static constexpr uint64_t kDefaultStream = 0xda3e39cb94b95bdbULL;

 private:
  uint64_t state_ = 0;
  uint64_t increment_ = 1;
};

}  // namespace tf
