#pragma once
// Routine: a resumable routine written as a C++20 coroutine and advanced by the frame loop.
//
//   Routine Blink() {
//     while (true) {
//       co_await WaitSeconds(0.5);
//       ...
//     }
//   }
//   StartRoutine(Blink());   // on a component: runs up to the first wait inside this call
//
// Waits: WaitNextFrame, WaitSeconds (game time), WaitEndOfFrame, WaitFixedStep, WaitUntil and
// WaitWhile (predicate tested at once, then once per frame). The scheduler is in
// RoutineScheduler.h.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/Coroutine.h"
#include "core/Function.h"

namespace tf {

class RoutineScheduler;

// Identifies a started routine; stale once the routine has ended or been stopped.
struct RoutineId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const RoutineId&) const = default;
  explicit operator bool() const { return generation != 0; }
};

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    RoutineId id;

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
    // Routine frames come from per-size free lists of the thread, so starting a routine in play
    // reuses the frame of one that ended instead of allocating.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(h_); }
  // Hands the coroutine to the scheduler; this object no longer owns it.
  Handle Release() { return std::exchange(h_, {}); }

 private:
  explicit Routine(Handle h) : h_(h) {}
  void Reset() {
    if (h_) h_.destroy();  // never started: nothing ran, nothing to resume
    h_ = {};
  }
  Handle h_;
};

enum class WaitKind : uint8_t { None, NextFrame, Seconds, EndOfFrame, FixedStep, Until, While };

// The awaiter behind every wait. Created by the Wait* functions below.
struct RoutineWait {
  WaitKind kind = WaitKind::NextFrame;
  double seconds = 0;
  Function<bool()> predicate;

  // Predicates are tested at once: a wait that is already satisfied does not suspend.
  bool await_ready() const {
    if (kind == WaitKind::Until) return !predicate || predicate();
    if (kind == WaitKind::While) return !predicate || !predicate();
    return false;
  }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

inline RoutineWait WaitNextFrame() {
  return {WaitKind::NextFrame, 0, {}};
}
inline RoutineWait WaitSeconds(double seconds) {
  return {WaitKind::Seconds, seconds, {}};
}
inline RoutineWait WaitEndOfFrame() {
  return {WaitKind::EndOfFrame, 0, {}};
}
inline RoutineWait WaitFixedStep() {
  return {WaitKind::FixedStep, 0, {}};
}
inline RoutineWait WaitUntil(Function<bool()> p) {
  return {WaitKind::Until, 0, std::move(p)};
}
inline RoutineWait WaitWhile(Function<bool()> p) {
  return {WaitKind::While, 0, std::move(p)};
}

// Anything that runs routines derives from this; the scheduler links the records of its
// routines into a list through the records themselves, so they can all be stopped together and
// an owner's first routine takes no list storage of its own.
class RoutineOwner {
 public:
  RoutineOwner() = default;
  RoutineOwner(const RoutineOwner&) = delete;
  RoutineOwner& operator=(const RoutineOwner&) = delete;
  size_t RunningRoutineCount() const { return routineCount_; }

 private:
  friend class RoutineScheduler;
  static constexpr uint32_t kNoRoutine = ~0u;
  uint32_t firstRoutine_ = kNoRoutine;  // record index of the newest routine
  uint32_t routineCount_ = 0;
};

}  // namespace tf
