#pragma once
// PixelViewport: where a window system's pointer positions fall on the drawable. Window systems
// measure from the window's top-left corner, in units of their own (SDL's screen coordinates,
// the browser's CSS pixels), which differ from the drawable's pixels on high-DPI screens by the
// drawable-to-window size ratio. The engine's pointer positions are drawable pixels with the
// origin at the bottom-left and y up, so the window's top-left pixel is (0, height - 1).
// Both window backends translate through this one mapping: SdlInputTranslator (window
// coordinates, and touches normalised to 0..1) and WebInputTranslator (CSS pixels).
#include "core/Vec.h"

namespace tf {

class PixelViewport {
 public:
  // The window's size in its own units and the drawable's in pixels; sizes below one count
  // as one. Until set, both are 1280 x 720.
  void Set(double windowWidth, double windowHeight, int drawableWidth, int drawableHeight);

  // A window position (from the top-left) as drawable pixels (from the bottom-left).
  Vec2 WindowToPixels(double x, double y) const;
  // The other way round.
  Vec2 PixelsToWindow(Vec2 pixels) const;
  // A position normalised to 0..1 across the window (from the top-left; clamped to it) as
  // drawable pixels: 0 and 1 fall on the first and the last pixel.
  Vec2 NormalisedToPixels(double x, double y) const;

  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }

 private:
  double windowWidth_ = 1280.0, windowHeight_ = 720.0;
  int drawableWidth_ = 1280, drawableHeight_ = 720;
};

}  // namespace tf
