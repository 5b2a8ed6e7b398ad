/*
 * Remembers which mouse buttons and fingers are down, and appends an event to the caller's list
 * when that changes or a pointer moves. Buttons are bits of one mask, and a finger's id is its
 * index in fingers_. Slots are marked free but not erased, so an id holds for as long as its
 * finger is down. CancelAll walks the same state and leaves nothing down.
 */
#include "engine/platform/PointerTracker.h"

#include <algorithm>

namespace tf {

using Kind = PointerEvent::Kind;
using Source = PointerEvent::Source;

void PointerTracker::MouseMove(Vec2 position, std::vector<PointerEvent>& out) {
  mousePosition_ = position;
  out.push_back({Kind::Move, Source::Mouse, 0, position});
}

void PointerTracker::MouseButton(int button, bool down, Vec2 position,
                                 std::vector<PointerEvent>& out) {
  mousePosition_ = position;
  // Shifting a 32-bit value by 32 or more is undefined, so the range is checked before the mask is
  // built.
  if (button < 0 || button >= 32) return;
  const uint32_t bit = 1u << button;
  if (down == ((mouseButtons_ & bit) != 0)) return;  // no change: a repeat or a stray release
  mouseButtons_ = down ? (mouseButtons_ | bit) : (mouseButtons_ & ~bit);
  out.push_back({down ? Kind::Down : Kind::Up, Source::Mouse, button, position});
}

void PointerTracker::Finger(FingerKind kind, FingerKey key, Vec2 position,
                            std::vector<PointerEvent>& out) {
  int slot = FindFinger(key);
  if (kind == FingerKind::Down) {
    if (slot >= 0) return;
    auto free =
        std::find_if(fingers_.begin(), fingers_.end(), [](const Slot& f) { return !f.down; });
    // With fingers 0 and 1 down and 0 lifted, the next press takes slot 0 again; the list grows
    // only when no slot is free. insert may move the list, so its returned iterator replaces the
    // old one.
    if (free == fingers_.end()) free = fingers_.insert(fingers_.end(), Slot{});
    *free = Slot{true, key, position};
    slot = static_cast<int>(free - fingers_.begin());
    out.push_back({Kind::Down, Source::Touch, slot, position});
    return;
  }
  if (slot < 0) return;
  Slot& f = fingers_[static_cast<size_t>(slot)];
  f.position = position;
  if (kind == FingerKind::Move) {
    out.push_back({Kind::Move, Source::Touch, slot, position});
    return;
  }
  f.down = false;
  out.push_back({kind == FingerKind::Up ? Kind::Up : Kind::Cancel, Source::Touch, slot, position});
}

void PointerTracker::CancelAll(std::vector<PointerEvent>& out) {
  for (int button = 0; button < 32; ++button) {
    if (!mouseButtonDown(button)) continue;
    // A cancel brings no position of its own, so the last one stored for the pointer is used.
    out.push_back({Kind::Cancel, Source::Mouse, button, mousePosition_});
  }
  mouseButtons_ = 0;
  for (size_t i = 0; i < fingers_.size(); ++i) {
    Slot& f = fingers_[i];
    if (!f.down) continue;
    f.down = false;
    out.push_back({Kind::Cancel, Source::Touch, static_cast<int>(i), f.position});
  }
}

int PointerTracker::fingersDown() const {
  return static_cast<int>(
      std::count_if(fingers_.begin(), fingers_.end(), [](const Slot& f) { return f.down; }));
}

bool PointerTracker::mouseButtonDown(int button) const {
  return button >= 0 && button < 32 && (mouseButtons_ & (1u << button)) != 0;
}

// A freed slot keeps its old key, so down has to be tested as well as the key.
int PointerTracker::FindFinger(FingerKey key) const {
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i].down && fingers_[i].key == key) return static_cast<int>(i);
  return -1;
}

}  // namespace tf
