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
#include <vector>

#include "core/Function.h"
#include "core/Routine.h"

namespace tf {

class RoutineScheduler {
 public:
  // Room for the routines of a busy scene from the start, so running them does not grow the
  // lists mid-play.
  RoutineScheduler() {
    records_.reserve(256);
    free_.reserve(256);
    frameWaits_.reserve(64);
    endWaits_.reserve(64);
    endPass_.reserve(64);
    fixedWaits_.reserve(64);
    fixedPass_.reserve(64);
    stopScratch_.reserve(16);
  }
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
    Function<bool()> predicate;
    // The owner's other routines: record indices, RoutineOwner::kNoRoutine at either end.
    uint32_t ownerPrev = RoutineOwner::kNoRoutine;
    uint32_t ownerNext = RoutineOwner::kNoRoutine;
  };
  // A routine waiting in a phase list. It carries what is needed to tell whether it is due, so
  // scanning waits that are not due never touches the records.
  struct Pending {
    RoutineId id;
    WaitKind kind;
    uint64_t beganFrame;
    double wakeTime;
  };

  Record* Find(RoutineId id) {
    if (id.index >= records_.size()) return nullptr;
    Record& r = records_[id.index];
    return r.live && r.generation == id.generation ? &r : nullptr;
  }
  const Record* Find(RoutineId id) const { return const_cast<RoutineScheduler*>(this)->Find(id); }
  void Resume(RoutineId id);
  void Finish(RoutineId id);
  bool Due(const Pending& p, const Record& r) const;
  void LinkToOwner(uint32_t index, RoutineOwner& owner);
  void UnlinkFromOwner(uint32_t index, RoutineOwner& owner);

  // Records are only reached by index, never held across a resume, so the vector may grow
  // while a routine starts another.
  std::vector<Record> records_;
  std::vector<uint32_t> free_;
  std::vector<Pending> frameWaits_;
  std::vector<Pending> endWaits_, endPass_;
  std::vector<Pending> fixedWaits_, fixedPass_;
  std::vector<RoutineId> stopScratch_;  // StopAll's copy of an owner's routines
  double time_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace tf
