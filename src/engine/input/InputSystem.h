#pragma once
// InputSystem: turns the stream of raw pointer events into the per-frame pointer state.
//
// - One primary pointer: the mouse's left button, or the first touch. A press is delivered once
//   even if a platform reports a touch and the mouse emulating it.
// - Events are consumed when the frame samples input. A pointer changes state (press or release)
//   at most once per frame: a press and a release that arrive in the same frame are spread over
//   two frames, so a fast tap is never lost. Later events wait with it, in order.
// - On a device that has never reported a real touch, the held left mouse button is also
//   touch 0, with its phases, so code that reads touches works with a mouse.
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "engine/input/Touch.h"

namespace tf {

class InputSystem {
 public:
  static InputSystem& Get();

  // Platforms, scripts and tests queue events at any time; they take effect at the next
  // BeginFrame.
  void Feed(const PointerEvent& e) { queue_.push_back(e); }
  // Samples the queued events into this frame's state. Called once per frame, first thing.
  // Feeders (input scripts, the autoplay bot) are asked for their events of this frame first.
  void BeginFrame();
  using Feeder = std::function<void(InputSystem&)>;
  int AddFeeder(Feeder feeder);
  void RemoveFeeder(int id);
  // Forgets all state and queued events (between tests and runs).
  void Reset();

  bool pointerHeld() const { return held_; }
  bool pointerPressedThisFrame() const { return pressed_; }
  bool pointerReleasedThisFrame() const { return released_; }
  Vec2 pointerPosition() const { return position_; }
  Vec2 pointerDelta() const { return delta_; }
  const std::vector<Touch>& touches() const { return touches_; }
  bool mouseOnly() const { return !sawRealTouch_; }
  size_t pendingEvents() const { return queue_.size(); }

 private:
  enum class Owner { None, Mouse, Touch };
  // Applies one event; false when it must wait for the next frame.
  bool Apply(const PointerEvent& e);
  bool ApplyMouse(const PointerEvent& e);
  bool ApplyTouch(const PointerEvent& e);
  Touch* FindTouch(int fingerId);
  void MovePrimary(Vec2 to);

  std::deque<PointerEvent> queue_;
  std::vector<std::pair<int, Feeder>> feeders_;
  int nextFeeder_ = 0;
  std::vector<Touch> touches_;
  std::vector<int> changedThisFrame_;  // pointers (finger ids; -1 the mouse) that changed state
  bool held_ = false, pressed_ = false, released_ = false;
  Owner owner_ = Owner::None;
  int ownerFinger_ = -1;
  bool mouseDown_ = false;
  bool sawRealTouch_ = false;
  Vec2 position_{0.0f}, delta_{0.0f};
};

}  // namespace tf
