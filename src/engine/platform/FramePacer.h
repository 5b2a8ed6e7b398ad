#pragma once
// FramePacer: the real-time loop's clock. Each frame it measures the real time since the last
// one (std::chrono::steady_clock), optionally waits out a frame-rate cap (for when vsync is
// off or refused), and keeps a frames-per-second figure for the overlay.
//
//   FramePacer pacer;
//   if (!window->SetVsync(true)) pacer.SetMaxFps(60);
//   while (window->PollEvents(input)) { engine.StepRealTime(pacer.BeginFrame()); ... }
#include <chrono>
#include <cstdint>
#include <functional>

namespace tf {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  using NowFn = std::function<Clock::time_point()>;
  using SleepFn = std::function<void(Clock::duration)>;

  // The real clock and std::this_thread::sleep_for.
  FramePacer();
  // Another clock and sleep (tests).
  FramePacer(NowFn now, SleepFn sleep);

  // Frames never start closer together than 1 / fps seconds; 0 (the default) for no cap.
  // Negative values count as 0.
  void SetMaxFps(double fps);
  double maxFps() const { return maxFps_; }

  // Starts a frame: waits for the cap if needed and returns the real seconds since the last
  // frame started (0 for the first frame).
  double BeginFrame();

  double lastDelta() const { return lastDelta_; }
  // Frames per second over the last half second or more; 0 until that much time has passed.
  double fps() const { return fps_; }
  uint64_t frames() const { return frames_; }

  static constexpr double kFpsWindow = 0.5;

 private:
  NowFn now_;
  SleepFn sleep_;
  double maxFps_ = 0.0;
  bool started_ = false;
  Clock::time_point last_{};
  double lastDelta_ = 0.0;
  uint64_t frames_ = 0;
  double fps_ = 0.0;
  double windowSeconds_ = 0.0;
  int windowFrames_ = 0;
};

}  // namespace tf
