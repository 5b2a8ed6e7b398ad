#pragma once
// WebInputTranslator: turns the browser's touch and mouse events on the game's canvas into the
// engine's pointer events. It knows nothing of the browser itself (the web backend hands it
// plain numbers), so it builds and is tested natively too.
//
// - Positions arrive in CSS pixels from the canvas's top-left corner and leave as drawing-buffer
//   pixels with the origin at the bottom-left (PixelViewport): scaled by buffer / CSS size (the
//   device pixel ratio) and flipped, so the canvas's top-left CSS pixel is (0, bufferHeight - 1).
// - One pointer stream: after a touch the browser sends mouse events of its own making
//   (mousedown, mouseup, a click) for the same tap. Mouse events while a finger is down, or
//   within kEmulatedMouseWindow ms of the last touch event, are those and are dropped, so a
//   tap arrives once.
// - Presses, releases and touch ids as PointerTracker keeps them.
// - Losing focus or the page being hidden cancels every pointer that is down (CancelAll).
// - Keys come by their DOM code ("F1", "Escape", "Space", ...); KeyForCode names the engine's.
#include <string_view>
#include <vector>

#include "core/Vec.h"
#include "engine/input/Touch.h"
#include "engine/platform/Keys.h"
#include "engine/platform/PixelViewport.h"
#include "engine/platform/PointerTracker.h"

namespace tf {

class WebInputTranslator {
 public:
  enum class TouchKind { Start, Move, End, Cancel };
  enum class MouseKind { Down, Move, Up };

  // The canvas's size in CSS pixels and its drawing buffer's in pixels. Until set, both are
  // 1280 x 720.
  void SetViewport(double cssWidth, double cssHeight, int bufferWidth, int bufferHeight);
  Vec2 CssToPixels(double x, double y) const;
  // The other way: a pixel position (origin bottom-left) as CSS pixels from the top-left.
  Vec2 PixelsToCss(Vec2 pixels) const;

  // One changed touch point of a touch event: the browser's identifier and its position. time:
  // milliseconds on any steady clock, the same one the mouse events use.
  void Touch(TouchKind kind, long identifier, double x, double y, double time,
             std::vector<PointerEvent>& out);
  // button: the DOM's numbering (0 left, 1 middle, 2 right); ignored for moves.
  void Mouse(MouseKind kind, int button, double x, double y, double time,
             std::vector<PointerEvent>& out);
  void CancelAll(std::vector<PointerEvent>& out);

  // The engine's key for a KeyboardEvent.code; false for keys the engine does not know.
  static bool KeyForCode(std::string_view code, Key& key);

  int fingersDown() const;
  bool mouseButtonDown(int button) const;

  // Milliseconds after a touch event during which mouse events are taken as the browser's.
  static constexpr double kEmulatedMouseWindow = 1000.0;

 private:
  bool MouseIsEmulated(double time) const;

  PixelViewport viewport_;
  PointerTracker pointers_;
  bool touched_ = false;  // a touch event has arrived...
  double lastTouch_ = 0;  // ...last at this time
};

}  // namespace tf
