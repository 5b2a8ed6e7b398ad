#pragma once
// SdlInputTranslator: turns SDL events into the engine's pointer events and key state, so the
// SDL window stays thin and the translation can be tested without a window.
//
// - Positions are drawable pixels with the origin at the bottom-left (PixelViewport): window
//   coordinates are scaled by drawable / window size (high-DPI) and y is flipped, so the
//   window's top-left pixel is (0, drawableHeight - 1). Touch coordinates arrive normalised to
//   0..1 and span the same pixel range.
// - One pointer stream: SDL's mouse events synthesised from touches and its touches
//   synthesised from the mouse are dropped, so a press is never delivered twice.
// - Presses, releases and finger ids as PointerTracker keeps them.
// - Losing focus or going to the background cancels every pointer that is down and lets go
//   of every key, since their releases would never arrive.
#include <cstdint>
#include <vector>

#include "core/Vec.h"
#include "engine/input/Touch.h"
#include "engine/platform/Keys.h"
#include "engine/platform/PixelViewport.h"
#include "engine/platform/PointerTracker.h"

union SDL_Event;

namespace tf {

class SdlInputTranslator {
 public:
  // Window size in screen coordinates and drawable size in pixels. Until set, both are
  // 1280 x 720.
  void SetViewport(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

  // Appends the pointer events e stands for to out, and applies its key presses to keys.
  // Events that are neither are ignored.
  void Translate(const SDL_Event& e, std::vector<PointerEvent>& out, KeyState& keys);
  // Cancels every pointer that is down.
  void CancelAll(std::vector<PointerEvent>& out);

  // Window coordinates to pixels, and normalised touch coordinates to pixels.
  Vec2 WindowToPixels(float x, float y) const;
  Vec2 TouchToPixels(float x, float y) const;

  int fingersDown() const;
  bool mouseButtonDown(int button) const;

 private:
  void TranslateFinger(const SDL_Event& e, std::vector<PointerEvent>& out);
  void TranslateMouse(const SDL_Event& e, std::vector<PointerEvent>& out);

  PixelViewport viewport_;
  PointerTracker pointers_;
};

}  // namespace tf
