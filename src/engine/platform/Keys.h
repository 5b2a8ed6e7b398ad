#pragma once
// The few keys the app reacts to (overlay toggles, quitting), and their per-frame state.
#include <array>
#include <cstdint>

namespace tf {

enum class Key {
  Escape,
  Space,
  Enter,
  Tab,
  Backspace,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  M,
  Count
};

// Held keys, and the keys pressed or released since the last BeginFrame. Key repeat is not a
// press: a press is the key going down.
class KeyState {
 public:
  void BeginFrame() {
    pressed_.fill(false);
    released_.fill(false);
  }
  // Key::Count is not a key: pressing or reading it does nothing.
  void Press(Key key) {
    const auto i = Index(key);
    if (i >= kCount) return;
    if (!held_[i]) pressed_[i] = true;
    held_[i] = true;
  }
  void Release(Key key) {
    const auto i = Index(key);
    if (i >= kCount) return;
    if (held_[i]) released_[i] = true;
    held_[i] = false;
  }
  // Lets go of every key (the window lost focus, so releases would never arrive).
  void ReleaseAll() {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i)
      Release(static_cast<Key>(i));
  }
  bool Held(Key key) const { return Index(key) < kCount && held_[Index(key)]; }
  bool Pressed(Key key) const { return Index(key) < kCount && pressed_[Index(key)]; }
  bool Released(Key key) const { return Index(key) < kCount && released_[Index(key)]; }

 private:
  static size_t Index(Key key) { return static_cast<size_t>(key); }
  static constexpr size_t kCount = static_cast<size_t>(Key::Count);
  std::array<bool, kCount> held_{}, pressed_{}, released_{};
};

}  // namespace tf
