#pragma once
// The game's clock for one frame: sampled once at the start of the frame by the frame loop.
// Game time is kept in double precision so long runs and fine waits stay exact.
#include <cstdint>

namespace tf {

struct FrameClock {
  double time = 0;       // game time since start (scaled)
  double deltaTime = 0;  // this frame's game-time step (scaled)
  double unscaledTime = 0;
  double unscaledDeltaTime = 0;
  double timeScale = 1;
  double fixedDeltaTime = 0.02;
  double fixedTime = 0;         // game time of the last fixed step
  double fixedAccumulator = 0;  // game time not yet covered by fixed steps
  bool inFixedStep = false;
  uint8_t heldBy = 0;  // the holders keeping game time still (Time::Hold), one bit each
  uint64_t frameCount = 0;
};

}  // namespace tf
