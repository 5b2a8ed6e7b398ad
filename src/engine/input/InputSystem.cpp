#include "engine/input/InputSystem.h"

#include <algorithm>

namespace tf {

namespace {
constexpr int kMouseKey = -1;
constexpr int kEmulatedFinger = 0;
}  // namespace

InputSystem& InputSystem::Get() {
  static InputSystem instance;
  return instance;
}

void InputSystem::Reset() {
  *this = InputSystem();
}

int InputSystem::AddFeeder(Feeder feeder) {
  feeders_.emplace_back(++nextFeeder_, std::move(feeder));
  return nextFeeder_;
}

void InputSystem::RemoveFeeder(int id) {
  std::erase_if(feeders_, [id](const auto& f) { return f.first == id; });
}

void InputSystem::BeginFrame() {
  // A feeder may remove itself; walk a copy.
  auto feeders = feeders_;
  for (auto& f : feeders)
    f.second(*this);

  // Last frame's ended touches are gone; the rest are stationary until they move.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0.0f);
  }
  pressed_ = released_ = false;
  delta_ = Vec2(0.0f);
  changedThisFrame_.clear();

  while (!queue_.empty()) {
    if (!Apply(queue_.front())) break;  // it and everything after it wait for the next frame
    queue_.pop_front();
  }
}

Touch* InputSystem::FindTouch(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void InputSystem::MovePrimary(Vec2 to) {
  delta_ += to - position_;
  position_ = to;
}

bool InputSystem::Apply(const PointerEvent& e) {
  return e.source == PointerEvent::Source::Mouse ? ApplyMouse(e) : ApplyTouch(e);
}

bool InputSystem::ApplyMouse(const PointerEvent& e) {
  if (e.id != 0) return true;  // only the left button is a pointer
  // Once real touches have been seen, mouse events are the platform's emulation of them.
  if (sawRealTouch_) return true;
  const bool transition = e.kind != PointerEvent::Kind::Move;
  if (transition) {
    if (std::find(changedThisFrame_.begin(), changedThisFrame_.end(), kMouseKey) !=
        changedThisFrame_.end())
      return false;
  }
  switch (e.kind) {
    case PointerEvent::Kind::Move:
      MovePrimary(e.position);
      if (Touch* t = mouseDown_ ? FindTouch(kEmulatedFinger) : nullptr) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
      }
      return true;
    case PointerEvent::Kind::Down:
      if (mouseDown_) return true;
      changedThisFrame_.push_back(kMouseKey);
      MovePrimary(e.position);
      mouseDown_ = true;
      held_ = pressed_ = true;
      owner_ = Owner::Mouse;
      touches_.push_back(Touch{kEmulatedFinger, e.position, Vec2(0.0f), TouchPhase::Began, 1});
      return true;
    case PointerEvent::Kind::Up:
    case PointerEvent::Kind::Cancel:
      if (!mouseDown_) return true;
      changedThisFrame_.push_back(kMouseKey);
      MovePrimary(e.position);
      mouseDown_ = false;
      held_ = false;
      released_ = true;
      owner_ = Owner::None;
      if (Touch* t = FindTouch(kEmulatedFinger)) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        t->phase = e.kind == PointerEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      }
      return true;
  }
  return true;
}

bool InputSystem::ApplyTouch(const PointerEvent& e) {
  if (!sawRealTouch_) {
    sawRealTouch_ = true;
    // A mouse press in progress is dropped: from now on touches are the pointer.
    if (mouseDown_) {
      mouseDown_ = false;
      if (owner_ == Owner::Mouse) {
        held_ = false;
        released_ = true;
        owner_ = Owner::None;
      }
      std::erase_if(touches_, [](const Touch& t) { return t.fingerId == kEmulatedFinger; });
    }
  }
  const bool transition = e.kind != PointerEvent::Kind::Move;
  if (transition && std::find(changedThisFrame_.begin(), changedThisFrame_.end(), e.id) !=
                        changedThisFrame_.end())
    return false;
  Touch* t = FindTouch(e.id);
  switch (e.kind) {
    case PointerEvent::Kind::Down:
      if (t) return true;  // already down: a repeated press is ignored
      changedThisFrame_.push_back(e.id);
      touches_.push_back(Touch{e.id, e.position, Vec2(0.0f), TouchPhase::Began, 1});
      if (owner_ == Owner::None) {
        owner_ = Owner::Touch;
        ownerFinger_ = e.id;
        MovePrimary(e.position);
        held_ = pressed_ = true;
      }
      return true;
    case PointerEvent::Kind::Move:
      if (!t) return true;
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
      if (owner_ == Owner::Touch && ownerFinger_ == e.id) MovePrimary(e.position);
      return true;
    case PointerEvent::Kind::Up:
    case PointerEvent::Kind::Cancel:
      if (!t) return true;
      changedThisFrame_.push_back(e.id);
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      t->phase = e.kind == PointerEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      if (owner_ == Owner::Touch && ownerFinger_ == e.id) {
        MovePrimary(e.position);
        held_ = false;
        released_ = true;
        owner_ = Owner::None;
        ownerFinger_ = -1;
      }
      return true;
  }
  return true;
}

}  // namespace tf
