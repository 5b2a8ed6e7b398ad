/*
 * Turns clock readings into frame deltas: the first frame only records a start time, and later
 * ones may sleep before the delta is taken, so it includes the wait.
 */
#include "engine/platform/FramePacer.h"

#include <thread>

namespace tf {

FramePacer::FramePacer()
    : FramePacer([] { return Clock::now(); },
                 [](Clock::duration d) { std::this_thread::sleep_for(d); }) {}

FramePacer::FramePacer(NowFn now, SleepFn sleep) : now_(std::move(now)), sleep_(std::move(sleep)) {}

void FramePacer::SetMaxFps(double fps) {
  maxFps_ = fps > 0.0 ? fps : 0.0;
}

double FramePacer::BeginFrame() {
  Clock::time_point now = now_();
  if (!started_) {
    started_ = true;
    last_ = now;
    lastDelta_ = 0.0;
    ++frames_;
    return 0.0;
  }
  if (maxFps_ > 0.0) {
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / maxFps_));
    const Clock::time_point due = last_ + period;
    if (now < due) {
      sleep_(due - now);
      // Read again because a sleep can overrun; the delta must cover the time really spent.
      now = now_();
    }
  }
  lastDelta_ = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  ++frames_;

  windowSeconds_ += lastDelta_;
  ++windowFrames_;
  // 30 frames in 0.5 s give 60 fps; the window then restarts.
  if (windowSeconds_ >= kFpsWindow) {
    fps_ = windowFrames_ / windowSeconds_;
    windowSeconds_ = 0.0;
    windowFrames_ = 0;
  }
  return lastDelta_;
}

}  // namespace tf
