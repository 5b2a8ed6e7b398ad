#pragma once
// PointerTracker: the pointer state a platform's input translator keeps, shared by the SDL and
// the web translators. It turns presses, moves and releases of mouse buttons and fingers, in
// pixels, into the engine's pointer events:
// - A press of a button or finger that is already down, and a release or move of one that is
//   not, are dropped.
// - Fingers get small ids (0, 1, ...: the lowest free one) in place of the platform's own,
//   which arrive as a pair of numbers (SDL: device and finger; the web: the identifier and 0).
// - CancelAll cancels every pointer that is down, for when their releases will never arrive.
#include <cstdint>
#include <vector>

#include "core/Vec.h"
#include "engine/input/Touch.h"

namespace tf {

class PointerTracker {
 public:
  struct FingerKey {
    int64_t device = 0;
    int64_t finger = 0;
    bool operator==(const FingerKey&) const = default;
  };
  enum class FingerKind { Down, Move, Up, Cancel };

  void MouseMove(Vec2 position, std::vector<PointerEvent>& out);
  // button: the engine's numbering (0 left, 1 right, 2 middle); others are ignored.
  void MouseButton(int button, bool down, Vec2 position, std::vector<PointerEvent>& out);
  void Finger(FingerKind kind, FingerKey key, Vec2 position, std::vector<PointerEvent>& out);
  void CancelAll(std::vector<PointerEvent>& out);

  int fingersDown() const;
  bool mouseButtonDown(int button) const;

 private:
  struct Slot {
    bool down = false;
    FingerKey key;
    Vec2 position{0.0f};
  };
  // Slot of a finger that is down, or -1.
  int FindFinger(FingerKey key) const;

  uint32_t mouseButtons_ = 0;  // bit n: button n is down
  Vec2 mousePosition_{0.0f};
  std::vector<Slot> fingers_;
};

}  // namespace tf
