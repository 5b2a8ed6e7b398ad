#pragma once
// Random: the current scene's random numbers (CurrentContext()), for code that draws them
// statically (a palette cell picking its look). Main thread only. Every scene's sequence starts
// from the same fixed seed, so headless runs repeat exactly whatever ran before them in the
// process; InitState reseeds the running scene's.
#include <cstdint>

#include "engine/random/RandomStream.h"

namespace tf {

class Random {
 public:
  // Uniform over [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
  static int Range(int minInclusive, int maxExclusive) {
    return Stream().Range(minInclusive, maxExclusive);
  }
  // Uniform over [min, max], both ends included.
  static float Range(float min, float max) { return Stream().Range(min, max); }
  // Uniform over [0, 1], both ends included.
  static float value() { return Stream().Value(); }
  // Restarts the sequence: the same seed always gives the same numbers.
  static void InitState(int seed) {
    Stream().Seed(static_cast<uint32_t>(seed), RandomStream::kDefaultStream);
  }

  static RandomStream& Stream();
};

}  // namespace tf
