#pragma once
// Time: what game code reads about the current frame of the current context's scene
// (Context.h); with no scene current it reads as a clock that has not started. It includes only
// the clock and the context (two pointers and forward declarations), so it is cheap to include
// and every read is inline.
#include <cstdint>

#include "engine/scene/Context.h"
#include "engine/scene/FrameClock.h"

namespace tf {

class Time {
 public:
  // Game-time step of this frame; inside a fixed step, the fixed step.
  static float deltaTime() {
    const FrameClock* c = Clock();
    if (!c) return 0.0f;
    return static_cast<float>(c->inFixedStep ? c->fixedDeltaTime : c->deltaTime);
  }
  static double deltaTimeAsDouble() { return Clock() ? Clock()->deltaTime : 0.0; }
  static float time() { return Clock() ? static_cast<float>(Clock()->time) : 0.0f; }
  static double timeAsDouble() { return Clock() ? Clock()->time : 0.0; }
  static float unscaledDeltaTime() {
    return Clock() ? static_cast<float>(Clock()->unscaledDeltaTime) : 0.0f;
  }
  static float fixedDeltaTime() {
    return Clock() ? static_cast<float>(Clock()->fixedDeltaTime) : 0.02f;
  }
  static float timeScale() { return Clock() ? static_cast<float>(Clock()->timeScale) : 1.0f; }
  // Negative scales are treated as 0.
  static void SetTimeScale(float scale) {
    if (FrameClock* c = Clock()) c->timeScale = scale < 0 ? 0 : scale;
  }
  static uint64_t frameCount() { return Clock() ? Clock()->frameCount : 0; }

 private:
  // The current scene's clock, or null.
  static FrameClock* Clock() { return CurrentClock(); }
};

}  // namespace tf
