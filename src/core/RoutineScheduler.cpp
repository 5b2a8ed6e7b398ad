#include "core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "core/Assert.h"
#include "core/Log.h"

namespace tf {
namespace {
// Game time is a sum of frame deltas; allow for its rounding so that a 0.5 s wait at 0.1 s
// frames ends on the fifth frame.
constexpr double kTimeTolerance = 1e-7;
}  // namespace

namespace {

// Freed routine frames by size, in steps of kFrameStep bytes up to kFrameClasses steps; larger
// frames go straight to the heap. Each list keeps at most kFramesKept frames.
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kFrameClasses = 32;
constexpr std::size_t kFramesKept = 64;

struct FramePool {
  std::vector<void*> free[kFrameClasses];
  FramePool();
  ~FramePool();
};
// The thread's pool: not made yet, alive, or gone (at thread exit, before static objects whose
// routines may still end; frames are then taken from and given back to the heap directly).
enum class PoolState : unsigned char { Unborn, Alive, Gone };
thread_local PoolState tPool = PoolState::Unborn;

FramePool::FramePool() {
  for (std::vector<void*>& list : free)
    list.reserve(kFramesKept);
  tPool = PoolState::Alive;
}
FramePool::~FramePool() {
  tPool = PoolState::Gone;
  for (std::vector<void*>& list : free)
    for (void* p : list)
      ::operator delete(p);
}

FramePool& Pool() {
  thread_local FramePool pool;
  return pool;
}

std::size_t FrameClass(std::size_t size) {
  return (size + kFrameStep - 1) / kFrameStep - 1;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = FrameClass(size);
  if (c < kFrameClasses && tPool != PoolState::Gone) {
    std::vector<void*>& list = Pool().free[c];
    if (!list.empty()) {
      void* p = list.back();
      list.pop_back();
      return p;
    }
    return ::operator new((c + 1) * kFrameStep);
  }
  return ::operator new(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
  const std::size_t c = FrameClass(size);
  if (c < kFrameClasses && tPool == PoolState::Alive) {
    std::vector<void*>& list = Pool().free[c];
    if (list.size() < kFramesKept) {
      list.push_back(p);
      return;
    }
  }
  ::operator delete(p);
}

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("Routine stopped by an exception: {0}", e.what());
  } catch (...) {
    Log::Error("Routine stopped by an exception");
  }
}

void RoutineWait::await_suspend(Routine::Handle h) {
  Routine::promise_type& p = h.promise();
  if (p.scheduler) p.scheduler->Suspend(p.id, *this);
}

RoutineScheduler::~RoutineScheduler() {
  for (Record& r : records_) {
    if (r.live && r.handle) r.handle.destroy();
  }
}

RoutineId RoutineScheduler::Start(RoutineOwner& owner, Routine routine) {
  if (!routine.Valid()) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
  }
  Record& r = records_[index];
  r.handle = routine.Release();
  r.owner = &owner;
  if (++r.generation == 0) r.generation = 1;
  r.live = true;
  r.running = false;
  r.stopRequested = false;
  r.wait = WaitKind::None;
  r.predicate = nullptr;
  RoutineId id{index, r.generation};
  r.handle.promise().scheduler = this;
  r.handle.promise().id = id;
  LinkToOwner(index, owner);
  Resume(id);
  return IsRunning(id) ? id : RoutineId{};
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  const Record* r = Find(id);
  return r && !r->stopRequested;
}

void RoutineScheduler::Stop(RoutineId id) {
  Record* r = Find(id);
  if (!r) return;
  if (r->running) {
    r->stopRequested = true;  // ends at its next wait, inside Resume
    return;
  }
  Finish(id);
}

void RoutineScheduler::LinkToOwner(uint32_t index, RoutineOwner& owner) {
  Record& r = records_[index];
  r.ownerPrev = RoutineOwner::kNoRoutine;
  r.ownerNext = owner.firstRoutine_;
  if (owner.firstRoutine_ != RoutineOwner::kNoRoutine)
    records_[owner.firstRoutine_].ownerPrev = index;
  owner.firstRoutine_ = index;
  ++owner.routineCount_;
}

void RoutineScheduler::UnlinkFromOwner(uint32_t index, RoutineOwner& owner) {
  Record& r = records_[index];
  if (r.ownerPrev != RoutineOwner::kNoRoutine) {
    records_[r.ownerPrev].ownerNext = r.ownerNext;
  } else {
    TF_ASSERT(owner.firstRoutine_ == index, "a routine missing from its owner's list");
    owner.firstRoutine_ = r.ownerNext;
  }
  if (r.ownerNext != RoutineOwner::kNoRoutine) records_[r.ownerNext].ownerPrev = r.ownerPrev;
  r.ownerPrev = r.ownerNext = RoutineOwner::kNoRoutine;
  --owner.routineCount_;
}

void RoutineScheduler::StopAll(RoutineOwner& owner) {
  if (owner.firstRoutine_ == RoutineOwner::kNoRoutine) return;
  // Finish edits the owner's list, so walk a copy, made in storage kept for the next call (a
  // nested call finds it lent out and uses its own). The copy is oldest first, the order the
  // routines were started in.
  std::vector<RoutineId> ids;
  ids.swap(stopScratch_);
  ids.clear();
  for (uint32_t i = owner.firstRoutine_; i != RoutineOwner::kNoRoutine; i = records_[i].ownerNext)
    ids.push_back({i, records_[i].generation});
  std::reverse(ids.begin(), ids.end());
  for (RoutineId id : ids)
    Stop(id);
  ids.clear();
  stopScratch_.swap(ids);
}

void RoutineScheduler::Suspend(RoutineId id, RoutineWait& wait) {
  Record* r = Find(id);
  // Only a routine being resumed suspends, and its record lives until Resume returns.
  TF_ASSERT(r && r->running, "a routine suspended outside its own step");
  if (!r) return;
  r->wait = wait.kind;
  if (r->stopRequested) return;  // not queued: Resume destroys it as soon as it returns
  Pending p{id, wait.kind, frame_, 0.0};
  switch (wait.kind) {
    case WaitKind::EndOfFrame:
      endWaits_.push_back(p);
      break;
    case WaitKind::FixedStep:
      fixedWaits_.push_back(p);
      break;
    case WaitKind::Seconds:
      p.wakeTime = time_ + wait.seconds;
      frameWaits_.push_back(p);
      break;
    case WaitKind::Until:
    case WaitKind::While:
      r->predicate = std::move(wait.predicate);
      frameWaits_.push_back(p);
      break;
    default:
      frameWaits_.push_back(p);
      break;
  }
}

void RoutineScheduler::Resume(RoutineId id) {
  Record* r = Find(id);
  if (!r) return;
  // Resuming a finished coroutine, or one already inside its step, is undefined behaviour.
  TF_ASSERT(!r->running, "a routine resumed from inside its own step");
  TF_ASSERT(r->handle && !r->handle.done(), "a finished routine resumed");
  r->running = true;
  if (r->wait == WaitKind::Until || r->wait == WaitKind::While) r->predicate = nullptr;
  r->wait = WaitKind::None;
  Routine::Handle h = r->handle;
  h.resume();
  r = Find(id);  // the records may have moved while it ran
  if (!r) return;
  r->running = false;
  if (h.done() || r->stopRequested) Finish(id);
}

void RoutineScheduler::Finish(RoutineId id) {
  Record* r = Find(id);
  if (!r) return;
  Routine::Handle h = r->handle;
  RoutineOwner* owner = r->owner;
  r->live = false;
  r->handle = {};
  r->owner = nullptr;
  r->predicate = nullptr;
  if (++r->generation == 0) r->generation = 1;
  free_.push_back(id.index);
  if (owner) UnlinkFromOwner(id.index, *owner);
  // Destroying the frame runs the destructors of the routine's locals; it is never resumed.
  if (h) h.destroy();
}

void RoutineScheduler::BeginFrame(double gameTime) {
  time_ = gameTime;
  ++frame_;
}

bool RoutineScheduler::Due(const Pending& p, const Record& r) const {
  switch (p.kind) {
    case WaitKind::Until:
      return !r.predicate || r.predicate();
    case WaitKind::While:
      return !r.predicate || !r.predicate();
    default:
      return true;
  }
}

void RoutineScheduler::RunFramePhase() {
  // Compacts the list in place: entries that stay are moved down, entries added by routines
  // resumed here land past the scanned range and are kept for the next frame.
  const size_t n = frameWaits_.size();
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    const Pending p = frameWaits_[i];
    // Frame and seconds waits never end in the frame that began them.
    if (p.beganFrame >= frame_ ||
        (p.kind == WaitKind::Seconds && time_ + kTimeTolerance < p.wakeTime)) {
      frameWaits_[kept++] = p;
      continue;
    }
    Record* r = Find(p.id);
    if (!r || r->stopRequested) continue;  // stopped while it waited
    if (p.kind == WaitKind::NextFrame || p.kind == WaitKind::Seconds || Due(p, *r)) {
      Resume(p.id);
    } else {
      frameWaits_[kept++] = p;
    }
  }
  frameWaits_.erase(frameWaits_.begin() + static_cast<std::ptrdiff_t>(kept),
                    frameWaits_.begin() + static_cast<std::ptrdiff_t>(n));
}

void RoutineScheduler::RunFixedStep() {
  fixedPass_.clear();
  fixedPass_.swap(fixedWaits_);
  for (const Pending& p : fixedPass_)
    Resume(p.id);
}

void RoutineScheduler::RunEndOfFrame() {
  endPass_.clear();
  endPass_.swap(endWaits_);
  for (const Pending& p : endPass_)
    Resume(p.id);
}

}  // namespace tf
