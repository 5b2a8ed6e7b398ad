/*
 * Converts pointer positions between window units and drawable pixels by scaling with the ratio of
 * the two sizes and flipping y; Set keeps each size at least 1 because the conversions divide by
 * them.
 */
#include "engine/platform/PixelViewport.h"

#include <algorithm>

namespace tf {

void PixelViewport::Set(double windowWidth, double windowHeight, int drawableWidth,
                        int drawableHeight) {
  windowWidth_ = std::max(windowWidth, 1.0);
  windowHeight_ = std::max(windowHeight, 1.0);
  drawableWidth_ = std::max(drawableWidth, 1);
  drawableHeight_ = std::max(drawableHeight, 1);
}

Vec2 PixelViewport::WindowToPixels(double x, double y) const {
  const double sx = drawableWidth_ / windowWidth_;
  const double sy = drawableHeight_ / windowHeight_;
  // With a 100 x 50 window on a 200 x 100 drawable, (10, 10) becomes (20, 99 - 20 = 79).
  return {static_cast<float>(x * sx), static_cast<float>((drawableHeight_ - 1) - y * sy)};
}

Vec2 PixelViewport::PixelsToWindow(Vec2 pixels) const {
  const double sx = windowWidth_ / drawableWidth_;
  const double sy = windowHeight_ / drawableHeight_;
  return {static_cast<float>(pixels.x * sx),
          static_cast<float>(((drawableHeight_ - 1) - static_cast<double>(pixels.y)) * sy)};
}

Vec2 PixelViewport::NormalisedToPixels(double x, double y) const {
  x = std::clamp(x, 0.0, 1.0);
  y = std::clamp(y, 0.0, 1.0);
  return {static_cast<float>(x * (drawableWidth_ - 1)),
          static_cast<float>((1.0 - y) * (drawableHeight_ - 1))};
}

}  // namespace tf
