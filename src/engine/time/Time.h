#pragma once
// Time: what game code reads about the current frame of the current context's scene
// (Context.h); with no scene current it reads as a clock that has not started. It includes only
// the clock and the context (two pointers and forward declarations), so it is cheap to include
// and every read is inline.
#include <cstdint>

#include "engine/scene/Context.h"
#include "engine/scene/FrameClock.h"

namespace tf {

// Who keeps game time standing still: an outside SDK's screens covering the game, or the game's
// own settings panel. Each is one bit, so one letting go never restarts time another holds.
enum class TimeHolder : uint8_t { Cover = 1u << 0, Settings = 1u << 1 };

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
  // Game time stands still (scale 0) while any holder holds it and runs at scale 1 again once
  // the last one lets go.
  static void Hold(TimeHolder holder, bool held) {
    FrameClock* c = Clock();
    if (!c) return;
    const auto bit = static_cast<uint8_t>(holder);
    const uint8_t before = c->heldBy;
    c->heldBy = static_cast<uint8_t>(held ? before | bit : before & ~bit);
    if (c->heldBy != 0) {
      c->timeScale = 0;
    } else if (before != 0) {
      c->timeScale = 1;
    }
  }
  static bool IsHeld(TimeHolder holder) {
    const FrameClock* c = Clock();
    return c && (c->heldBy & static_cast<uint8_t>(holder)) != 0;
  }
  static uint64_t frameCount() { return Clock() ? Clock()->frameCount : 0; }

 private:
  // The current scene's clock, or null.
  static FrameClock* Clock() { return CurrentClock(); }
};

}  // namespace tf
