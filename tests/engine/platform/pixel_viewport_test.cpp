// The one mapping both window backends put pointer positions through: window units from the
// top-left to drawable pixels from the bottom-left, at any drawable-to-window ratio, and back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/PixelViewport.h"
#include "support/ExpectVec.h"

namespace tf {
namespace {

constexpr ExpectVecWithin ExpectVec{1e-3f};

TEST(PixelViewport, WindowPositionsBecomeDrawablePixelsFromTheBottomLeftAndBack) {
  struct Case {
    const char* name;
    double windowW, windowH;
    int drawableW, drawableH;
    double x, y;
    Vec2 pixels;
  };
  const Case cases[] = {
      {"top-left", 800, 600, 800, 600, 0, 0, {0, 599}},
      {"bottom-right", 800, 600, 800, 600, 799, 599, {799, 0}},
      {"ratio 2", 400, 300, 800, 600, 100, 150, {200, 299}},
      {"ratio 2.625", 400, 800, 1050, 2100, 40, 80, {105, 1889}},
      {"fractional CSS size", 411.5, 914.25, 1080, 2400, 205.75, 457.125, {540, 1199}},
      {"unequal ratios", 1000, 500, 1500, 1000, 100, 100, {150, 799}},
  };
  for (const Case& c : cases) {
    PixelViewport v;
    v.Set(c.windowW, c.windowH, c.drawableW, c.drawableH);
    ExpectVec(v.WindowToPixels(c.x, c.y), c.pixels, c.name);
    ExpectVec(v.PixelsToWindow(c.pixels), {static_cast<float>(c.x), static_cast<float>(c.y)},
              c.name);
  }
}

TEST(PixelViewport, NormalisedPositionsSpanFirstToLastPixelAndAreClamped) {
  PixelViewport v;
  v.Set(400, 300, 800, 600);
  struct Case {
    double x, y;
    Vec2 pixels;
  };
  const Case cases[] = {
      {0, 0, {0, 599}},  {1, 1, {799, 0}},    {0.5, 0.5, {399.5f, 299.5f}},
      {-0.5, 2, {0, 0}}, {3, -1, {799, 599}},
  };
  for (const Case& c : cases)
    ExpectVec(v.NormalisedToPixels(c.x, c.y), c.pixels);
  // A corner reached through either kind of position is the same pixel.
  ExpectVec(v.NormalisedToPixels(0, 0), v.WindowToPixels(0, 0));
}

TEST(PixelViewport, StartsAt1280By720AndCountsSizesBelowOneAsOne) {
  PixelViewport v;
  EXPECT_EQ(v.drawableWidth(), 1280);
  EXPECT_EQ(v.drawableHeight(), 720);
  ExpectVec(v.WindowToPixels(640, 360), {640, 359});

  v.Set(0, -5, 0, 0);  // a minimised window reports nothing
  EXPECT_EQ(v.drawableWidth(), 1);
  EXPECT_EQ(v.drawableHeight(), 1);
  for (const Vec2 p :
       {v.WindowToPixels(3, 4), v.PixelsToWindow({3, 4}), v.NormalisedToPixels(0.5, 0.5)}) {
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
  ExpectVec(v.WindowToPixels(0, 0), {0, 0});
}

}  // namespace
}  // namespace tf
