#pragma once
// A finger on the screen as game code reads it, and the raw pointer events platforms feed in.
#include "core/Vec.h"

namespace tf {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};       // pixels, origin bottom-left
  Vec2 deltaPosition{0.0f};  // movement this frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

// One event from a platform backend, an input script or the bot. Positions are pixels with the
// origin at the bottom-left.
struct PointerEvent {
  enum class Kind { Down, Move, Up, Cancel };
  enum class Source { Mouse, Touch };
  Kind kind = Kind::Move;
  Source source = Source::Mouse;
  int id = 0;  // the finger for touches; the button for the mouse (0 = left)
  Vec2 position{0.0f};
};

}  // namespace tf
