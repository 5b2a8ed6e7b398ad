#pragma once
// InputSystem: turns the stream of pointer events into the per-frame pointer state. It only
// queues and spreads them: the platform backends have already dropped what their platform
// emulates (a mouse made from a touch, a touch made from the mouse) and repeated presses.
//
// - One primary pointer, fed by the real mouse's left button and by real touches alike,
//   whichever came last: a press of either takes the pointer when it is free; while one holds
//   it, the other neither presses nor moves it (a second finger is only a touch). When it is
//   free, whichever moves sets its position, and it hovers only while the mouse was last.
// - Events are consumed when the frame samples input. A pointer (and the primary pointer as a
//   whole) changes state at most once per frame: a press and a release that arrive in the same
//   frame are spread over two frames, so a fast tap is never lost. Later events wait with it,
//   in order.
// - The touch list holds the real touches. The held left mouse button is also listed as
//   touch 0, with its phases, when it is pressed while no finger is on the screen (on a
//   mouse-only device: always), so code that reads touches works with a mouse. On a device
//   with both, a finger that goes down while it is listed cancels it (touches are real from
//   then on; the mouse still holds the primary pointer until its release), and a mouse press
//   while a finger is down is not listed.
//
// - A press can be kept from the game: when the shield (set by the interface layer) says the
//   pointer went down on an element that keeps its presses to itself, the game reads an idle
//   pointer (nothing held, no touches) from that press to its release, while the interface
//   itself still reads this system. A settings panel over the game uses it.
//
// Each engine keeps one in its store (InputSystem::Of(engine)); `Input` reads the current
// context's (Context.h), as the game sees it (ForGame).
#include <memory>
#include <utility>
#include <vector>

#include "core/Function.h"
#include "engine/input/Touch.h"

namespace tf {

class Engine;
class InputFeederConnection;

class InputSystem {
 public:
  InputSystem() = default;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // The current context's engine's input system; an idle one that never changes when no engine
  // is current.
  static const InputSystem& Current();
  // The engine's own, kept in its store.
  static InputSystem& Of(Engine& engine);

  // Platforms, scripts, the bot and tests queue events at any time; they take effect at the
  // next BeginFrame.
  void Feed(const PointerEvent& e) { queue_.push_back(e); }
  // Samples the queued events into this frame's state. Called once per frame, first thing.
  // Feeders (input scripts, the autoplay bot) are asked for their events of this frame first.
  void BeginFrame();
  using Feeder = Function<void(InputSystem&)>;
  // The feeder is asked each frame until the connection ends (it may end from inside the
  // feeder). The connection outliving this system is harmless.
  [[nodiscard]] InputFeederConnection AddFeeder(Feeder feeder);

  // Asked, at the frame a press begins, whether the press (at this pixel) is kept from the game.
  using PressShield = Function<bool(Vec2)>;
  void SetPressShield(PressShield shield) { shield_ = std::move(shield); }
  // Whether the current (or just released) press is kept from the game.
  bool withheld() const { return withheld_; }
  // What the game reads: this system, or an idle one while a press is withheld.
  const InputSystem& ForGame() const;

  bool pointerHeld() const { return held_; }
  bool pointerPressedThisFrame() const { return pressed_; }
  bool pointerReleasedThisFrame() const { return released_; }
  Vec2 pointerPosition() const { return position_; }
  Vec2 pointerDelta() const { return delta_; }
  // Whether the pointer is over the screen when not held: the mouse was the last to move it (a
  // lifted finger hovers nothing).
  bool pointerHovers() const { return last_ == Device::Mouse; }
  const std::vector<Touch>& touches() const { return touches_; }
  size_t pendingEvents() const { return queue_.size(); }

 private:
  friend class InputFeederConnection;
  enum class Device { None, Mouse, Touch };
  // Applies one event; false when it must wait for the next frame.
  bool Apply(const PointerEvent& e);
  bool ApplyMouse(const PointerEvent& e);
  bool ApplyTouch(const PointerEvent& e);
  Touch* FindFinger(int fingerId);
  bool ChangedThisFrame(int key) const;
  void MovePrimary(Vec2 to, Device by);
  void ListTouches();
  void RemoveFeeder(int id);

  // Events not yet applied, oldest first; its storage is kept, so feeding allocates nothing
  // in steady play.
  std::vector<PointerEvent> queue_;
  // Feeders live on the heap so one adding another mid-walk does not move the one running.
  std::vector<std::pair<int, std::unique_ptr<Feeder>>> feeders_;
  int nextFeeder_ = 0;
  bool feeding_ = false;  // removals during the walk are carried out after it
  // Lets connections tell whether this system still exists.
  std::shared_ptr<InputSystem*> self_ = std::make_shared<InputSystem*>(this);

  std::vector<Touch> fingers_;  // real touches, in the platform's order
  Touch mouseTouch_;            // the held left button as a touch, while mouseListed_
  bool mouseListed_ = false;
  std::vector<Touch> touches_;         // what game code reads: mouseTouch_ first, then fingers_
  std::vector<int> changedThisFrame_;  // pointers (finger ids; -1 the mouse) that changed state
  bool primaryChanged_ = false;        // the primary pointer pressed or released this frame
  bool held_ = false, pressed_ = false, released_ = false;
  Device owner_ = Device::None;  // what holds the primary pointer
  int ownerFinger_ = -1;
  Device last_ = Device::None;  // what last moved the primary pointer
  bool mouseDown_ = false;
  Vec2 position_{0.0f}, delta_{0.0f};
  PressShield shield_;
  bool withheld_ = false;
};

// Keeps a feeder attached to its input system; ending it (or destroying it) detaches the
// feeder. Move-only.
class InputFeederConnection {
 public:
  InputFeederConnection() = default;
  ~InputFeederConnection() { Disconnect(); }
  InputFeederConnection(InputFeederConnection&& o) noexcept
      : system_(std::move(o.system_)), id_(std::exchange(o.id_, 0)) {}
  InputFeederConnection& operator=(InputFeederConnection&& o) noexcept {
    if (this != &o) {
      Disconnect();
      system_ = std::move(o.system_);
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  InputFeederConnection(const InputFeederConnection&) = delete;
  InputFeederConnection& operator=(const InputFeederConnection&) = delete;

  void Disconnect();
  bool connected() const { return id_ != 0 && !system_.expired(); }

 private:
  friend class InputSystem;
  InputFeederConnection(std::weak_ptr<InputSystem*> system, int id)
      : system_(std::move(system)), id_(id) {}
  std::weak_ptr<InputSystem*> system_;
  int id_ = 0;
};

}  // namespace tf
