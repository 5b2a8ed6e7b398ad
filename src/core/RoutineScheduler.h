#pragma once
// Runs routines at their frame phases. The frame loop calls, in frame order:
//   BeginFrame(gameTime)  once, when time is sampled
//   RunFixedStep()        after each fixed physics step
//   RunFramePhase()       after every component's per-frame work
//   RunEndOfFrame()       after rendering
// A wait begun during a phase is served from the next frame (or the next fixed step) on,
// never again in the phase that began it. Seconds and frame waits never end in the frame in
// which they began.
#include <cstdint>
#include <deque>
#include <vector>

#include "core/Routine.h"

namespace tf {

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs the routine's first step inside this call. Returns an empty id when the routine ended
  // (or was stopped) within that first step.
  RoutineId Start(RoutineOwner& owner, Routine routine);
  // Stops one routine: its frame is destroyed and it never resumes. A routine that stops
  // itself (or its owner) keeps running to its next wait, then ends there.
  void Stop(RoutineId id);
  void StopAll(RoutineOwner& owner);
  bool IsRunning(RoutineId id) const;

  void BeginFrame(double gameTime);
  void RunFramePhase();
  void RunFixedStep();
  void RunEndOfFrame();

  double GameTime() const { return time_; }
  uint64_t Frame() const { return frame_; }
  size_t ActiveCount() const { return records_.size() - free_.size(); }

  // Used by RoutineWait.
  void Suspend(RoutineId id, RoutineWait& wait);

 private:
  struct Record {
    Routine::Handle handle;
    RoutineOwner* owner = nullptr;
    uint32_t generation = 0;
    bool live = false;
    bool running = false;
    bool stopRequested = false;
    WaitKind wait = WaitKind::None;
    uint64_t beganFrame = 0;
    double wakeTime = 0;
    std::function<bool()> predicate;
  };

  Record* Find(RoutineId id);
  const Record* Find(RoutineId id) const;
  void Resume(RoutineId id);
  void Finish(RoutineId id);
  bool Due(const Record& r) const;

  std::deque<Record> records_;  // a deque: records keep their address while routines start
  std::vector<uint32_t> free_;
  std::vector<RoutineId> frameWaits_, framePass_;
  std::vector<RoutineId> endWaits_, endPass_;
  std::vector<RoutineId> fixedWaits_, fixedPass_;
  double time_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace tf
