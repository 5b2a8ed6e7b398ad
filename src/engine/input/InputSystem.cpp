#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cstddef>

#include "engine/loop/Engine.h"
#include "engine/scene/Context.h"

namespace tf {

namespace {
constexpr int kMouseKey = -1;   // the mouse among the pointers that changed this frame
constexpr int kMouseTouch = 0;  // the finger id the held left button is listed with

bool IsDown(const Touch& t) {
  return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
}

// Adds to the delta, so several moves in a frame sum up. A touch that began this frame keeps its
// Began phase.
void MoveTouch(Touch& t, Vec2 to) {
  t.deltaPosition += to - t.position;
  t.position = to;
  if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
}

void EndTouch(Touch& t, Vec2 at, PointerEvent::Kind kind) {
  t.deltaPosition += at - t.position;
  t.position = at;
  t.phase = kind == PointerEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
}

// What the game reads while no engine is current, or while a press is withheld from it.
const InputSystem& Idle() {
  static const InputSystem idle{};
  return idle;
}
}  // namespace

const InputSystem& InputSystem::Current() {
  if (const ServiceStore* engine = CurrentContext().engine) {
    if (const InputSystem* in = engine->Find<InputSystem>()) return in->ForGame();
  }
  return Idle();
}

const InputSystem& InputSystem::ForGame() const {
  return withheld_ ? Idle() : *this;
}

InputSystem& InputSystem::Of(Engine& engine) {
  return engine.services().Get<InputSystem>();
}

InputFeederConnection InputSystem::AddFeeder(Feeder feeder) {
  // Id 0 marks a removed feeder. Each function is held by pointer so that it stays put if it adds
  // another feeder and the list reallocates while it runs.
  feeders_.emplace_back(++nextFeeder_, std::make_unique<Feeder>(std::move(feeder)));
  return InputFeederConnection(self_, nextFeeder_);
}

void InputSystem::RemoveFeeder(int id) {
  for (auto& f : feeders_)
    if (f.first == id) f.first = 0;  // the walk may be inside this very feeder
  // During a walk the entry is only marked, as erasing would shift the list and destroy a function
  // that may be running; BeginFrame sweeps it afterwards.
  if (!feeding_) std::erase_if(feeders_, [](const auto& f) { return f.first == 0; });
}

void InputFeederConnection::Disconnect() {
  if (id_ == 0) return;
  // The weak link fails to lock once the system is gone, so a connection may outlive it.
  if (std::shared_ptr<InputSystem*> system = system_.lock()) (*system)->RemoveFeeder(id_);
  system_.reset();
  id_ = 0;
}

void InputSystem::BeginFrame() {
  // Feeders added during the walk are first asked next frame; removed ones are skipped.
  feeding_ = true;
  const size_t count = feeders_.size();
  for (size_t i = 0; i < count; ++i)
    if (feeders_[i].first != 0) (*feeders_[i].second)(*this);
  feeding_ = false;
  std::erase_if(feeders_, [](const auto& f) { return f.first == 0; });

  // Last frame's ended touches are gone; the rest are stationary until they move.
  std::erase_if(fingers_, [](const Touch& t) { return !IsDown(t); });
  if (mouseListed_ && !IsDown(mouseTouch_)) mouseListed_ = false;
  for (Touch& t : fingers_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0.0f);
  }
  mouseTouch_.phase = TouchPhase::Stationary;
  mouseTouch_.deltaPosition = Vec2(0.0f);
  pressed_ = released_ = primaryChanged_ = false;
  delta_ = Vec2(0.0f);
  changedThisFrame_.clear();
  // A withheld press ends with the frame of its release.
  if (withheld_ && !held_) withheld_ = false;

  size_t applied = 0;
  // An event that must wait keeps everything after it waiting too, in order.
  while (applied < queue_.size() && Apply(queue_[applied]))
    ++applied;
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
  ListTouches();
  if (pressed_) withheld_ = shield_ && shield_(position_);
}

void InputSystem::ListTouches() {
  touches_.clear();  // keeps its storage: steady play allocates nothing here
  if (mouseListed_) touches_.push_back(mouseTouch_);
  touches_.insert(touches_.end(), fingers_.begin(), fingers_.end());
}

Touch* InputSystem::FindFinger(int fingerId) {
  for (Touch& t : fingers_)
    if (t.fingerId == fingerId && IsDown(t)) return &t;
  return nullptr;
}

// The key is a finger id, or kMouseKey for the mouse, which keeps the mouse apart from finger 0.
bool InputSystem::ChangedThisFrame(int key) const {
  return std::find(changedThisFrame_.begin(), changedThisFrame_.end(), key) !=
         changedThisFrame_.end();
}

// Movement adds up over the frame: going from (10, 10) to (14, 10) to (15, 12) leaves a delta of
// (5, 2).
void InputSystem::MovePrimary(Vec2 to, Device by) {
  delta_ += to - position_;
  position_ = to;
  last_ = by;
}

// True means the event is used up, even if it was ignored. False means it must wait for the next
// frame and nothing was changed.
bool InputSystem::Apply(const PointerEvent& e) {
  return e.source == PointerEvent::Source::Mouse ? ApplyMouse(e) : ApplyTouch(e);
}

bool InputSystem::ApplyMouse(const PointerEvent& e) {
  if (e.id != 0) return true;  // only the left button is a pointer
  switch (e.kind) {
    case PointerEvent::Kind::Move:
      // A finger holding the pointer keeps it where the finger is.
      if (owner_ != Device::Touch) MovePrimary(e.position, Device::Mouse);
      if (mouseListed_ && mouseDown_) MoveTouch(mouseTouch_, e.position);
      return true;
    case PointerEvent::Kind::Down: {
      if (mouseDown_) return true;
      const bool takesPointer = owner_ == Device::None;
      // Waits if the button already changed this frame, or if the primary pointer did: a finger's
      // release and the mouse's press then fall on different frames.
      if (ChangedThisFrame(kMouseKey) || (takesPointer && primaryChanged_)) return false;
      changedThisFrame_.push_back(kMouseKey);
      mouseDown_ = true;
      if (takesPointer) {
        owner_ = Device::Mouse;
        MovePrimary(e.position, Device::Mouse);
        held_ = pressed_ = primaryChanged_ = true;
      }
      // The mouse is listed as a touch only while no finger is down.
      if (std::none_of(fingers_.begin(), fingers_.end(), IsDown)) {
        mouseTouch_ = Touch{kMouseTouch, e.position, Vec2(0.0f), TouchPhase::Began, 1};
        mouseListed_ = true;
      }
      return true;
    }
    case PointerEvent::Kind::Up:
    case PointerEvent::Kind::Cancel: {
      if (!mouseDown_) return true;
      const bool releasesPointer = owner_ == Device::Mouse;
      if (ChangedThisFrame(kMouseKey) || (releasesPointer && primaryChanged_)) return false;
      changedThisFrame_.push_back(kMouseKey);
      mouseDown_ = false;
      if (releasesPointer) {
        MovePrimary(e.position, Device::Mouse);
        held_ = false;
        released_ = primaryChanged_ = true;
        owner_ = Device::None;
      }
      // A touch already cancelled by a finger keeps that phase.
      if (mouseListed_ && IsDown(mouseTouch_)) EndTouch(mouseTouch_, e.position, e.kind);
      return true;
    }
  }
  return true;
}

bool InputSystem::ApplyTouch(const PointerEvent& e) {
  Touch* t = FindFinger(e.id);
  switch (e.kind) {
    case PointerEvent::Kind::Down: {
      if (t) return true;  // already down: the state stays consistent
      const bool takesPointer = owner_ == Device::None;
      // A finger on the screen ends the mouse's touch: touches are real from now on.
      const bool endsMouseTouch = mouseListed_ && IsDown(mouseTouch_);
      // Besides the finger and the pointer, the mouse's touch must be free to change: if it began
      // this frame, the finger waits so that the beginning is seen before the cancel.
      if (ChangedThisFrame(e.id) || (takesPointer && primaryChanged_) ||
          (endsMouseTouch && ChangedThisFrame(kMouseKey)))
        return false;
      changedThisFrame_.push_back(e.id);
      if (endsMouseTouch) {
        // Only the listed touch ends here. The mouse button stays down and keeps the primary
        // pointer until its own release, which now has to wait a frame.
        changedThisFrame_.push_back(kMouseKey);
        mouseTouch_.phase = TouchPhase::Canceled;
      }
      fingers_.push_back(Touch{e.id, e.position, Vec2(0.0f), TouchPhase::Began, 1});
      if (takesPointer) {
        owner_ = Device::Touch;
        ownerFinger_ = e.id;
        MovePrimary(e.position, Device::Touch);
        held_ = pressed_ = primaryChanged_ = true;
      }
      return true;
    }
    case PointerEvent::Kind::Move:
      if (!t) return true;
      MoveTouch(*t, e.position);
      if (owner_ == Device::Touch && ownerFinger_ == e.id) MovePrimary(e.position, Device::Touch);
      return true;
    case PointerEvent::Kind::Up:
    case PointerEvent::Kind::Cancel: {
      if (!t) return true;
      // Only the owning finger releases the pointer. Other fingers still down do not inherit it;
      // the next press does.
      const bool releasesPointer = owner_ == Device::Touch && ownerFinger_ == e.id;
      if (ChangedThisFrame(e.id) || (releasesPointer && primaryChanged_)) return false;
      changedThisFrame_.push_back(e.id);
      EndTouch(*t, e.position, e.kind);
      if (releasesPointer) {
        MovePrimary(e.position, Device::Touch);
        held_ = false;
        released_ = primaryChanged_ = true;
        owner_ = Device::None;
        ownerFinger_ = -1;
      }
      return true;
    }
  }
  return true;
}

}  // namespace tf
