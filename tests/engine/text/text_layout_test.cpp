// Laying out text in the default font: measuring, wrapping, alignment, truncation, kerning and
// fitting the font size to a box, as labels and their designers see them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/text/TextEngine.h"

namespace tf {
namespace {

TextEngine& Engine() {
  return TextEngine::Default();
}

// The drawn characters of each line, spaces left out (they have no quads).
std::vector<std::u32string> LineTexts(const TextLayout& layout) {
  std::vector<std::u32string> lines(static_cast<size_t>(layout.lineCount));
  for (const GlyphQuad& q : layout.quads)
    lines.at(static_cast<size_t>(q.line)).push_back(q.character);
  return lines;
}

struct Bounds {
  Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
};
Bounds QuadBounds(const TextLayout& layout, int line = -1) {
  Bounds b;
  for (const GlyphQuad& q : layout.quads) {
    if (line >= 0 && q.line != line) continue;
    b.min = glm::min(b.min, q.min);
    b.max = glm::max(b.max, q.max);
  }
  return b;
}

TEST(TextLayoutTest, MoneyTextGrowsLinearlyWithFontSize) {
  const Vec2 unit = Engine().MeasureSize("$ 12.0", 1.0f);
  ASSERT_GT(unit.x, 0.5f);  // six characters of roughly half an em or more
  ASSERT_GT(unit.y, 0.9f);
  for (float size : {8.0f, 18.0f, 36.0f, 48.0f, 72.0f, 150.0f}) {
    const Vec2 m = Engine().MeasureSize("$ 12.0", size);
    EXPECT_NEAR(m.x, unit.x * size, 1e-4f * size) << size;
    EXPECT_NEAR(m.y, unit.y * size, 1e-4f * size) << size;
  }
  // A longer number is wider at the same size.
  EXPECT_GT(Engine().MeasureSize("$ 1200.0", 36.0f).x, Engine().MeasureSize("$ 12.0", 36.0f).x);
}

TEST(TextLayoutTest, LayoutAndMeasureAgreeAndQuadsSitInsideTheMeasuredBlock) {
  TextLayoutSettings s;
  s.fontSize = 36.0f;
  s.rectSize = {300.0f, 100.0f};
  const TextLayout layout = Engine().Layout("$ 12.0", s);
  const TextLayout measured = Engine().Measure("$ 12.0", s);
  EXPECT_EQ(layout.preferredSize, measured.preferredSize);
  EXPECT_EQ(layout.lineCount, 1);
  EXPECT_EQ(layout.quads.size(), 5u);  // the space draws nothing
  // Glyph quads include the distance-field border, so they reach a little past the ink, but
  // the characters run left to right along one baseline inside the top of the rect.
  for (size_t i = 1; i < layout.quads.size(); ++i) {
    EXPECT_GT(layout.quads[i].min.x, layout.quads[i - 1].min.x);
  }
  const Bounds b = QuadBounds(layout);
  EXPECT_LT(b.max.y, 100.0f + 8.0f);
  EXPECT_GT(b.min.y, 100.0f - layout.preferredSize.y - 8.0f);
}

TEST(TextLayoutTest, WrappingBreaksAtSpacesToFitTheWidth) {
  const float size = 30.0f;
  auto width = [&](const char* t) { return Engine().MeasureSize(t, size).x; };
  struct Case {
    const char* text;
    float rectWidth;
    std::vector<std::u32string> lines;
  };
  const Case cases[] = {
      {"one two three", width("one two") + 1.0f, {U"onetwo", U"three"}},
      {"one two three", width("three") + 1.0f, {U"one", U"two", U"three"}},
      {"one   two", width("one") + 1.0f, {U"one", U"two"}},
      {"one two three", width("one two three") + 1.0f, {U"onetwothree"}},
      // A word wider than the line is broken between its characters.
      {"abcdefgh", width("abcd") + 0.5f, {U"abcd", U"efgh"}},
      // Line ends in the text always break.
      {"one\ntwo three", 1000.0f, {U"one", U"twothree"}},
  };
  for (const Case& c : cases) {
    TextLayoutSettings s;
    s.fontSize = size;
    s.rectSize = {c.rectWidth, 500.0f};
    s.wordWrap = true;
    const TextLayout layout = Engine().Layout(c.text, s);
    EXPECT_EQ(LineTexts(layout), c.lines) << c.text << " in " << c.rectWidth;
    EXPECT_LE(layout.preferredSize.x, c.rectWidth) << c.text;
    // Lines stack downwards, one line advance apart.
    for (int line = 1; line < layout.lineCount; ++line) {
      EXPECT_LT(QuadBounds(layout, line).max.y, QuadBounds(layout, line - 1).max.y) << c.text;
    }
  }
  // Without wrapping the same narrow rect keeps one line, wider than the rect.
  TextLayoutSettings s;
  s.fontSize = size;
  s.rectSize = {width("three") + 1.0f, 500.0f};
  const TextLayout oneLine = Engine().Layout("one two three", s);
  EXPECT_EQ(oneLine.lineCount, 1);
  EXPECT_GT(oneLine.preferredSize.x, s.rectSize.x);
}

TEST(TextLayoutTest, LineHeightAndSpacingSetTheBlockHeight) {
  TextLayoutSettings s;
  s.fontSize = 40.0f;
  const float one = Engine().Measure("A", s).preferredSize.y;
  const float two = Engine().Measure("A\nB", s).preferredSize.y;
  const float three = Engine().Measure("A\nB\nC", s).preferredSize.y;
  EXPECT_NEAR(three - two, two - one, 1e-3f);
  EXPECT_GT(two - one, 0.9f * one);
  s.lineSpacing = 2.0f;
  EXPECT_NEAR(Engine().Measure("A\nB", s).preferredSize.y - one, 2.0f * (two - one), 1e-3f);
}

TEST(TextLayoutTest, AlignmentOffsetsTheBlockWithinTheRect) {
  const Vec2 rect{400.0f, 200.0f};
  TextLayoutSettings base;
  base.fontSize = 36.0f;
  base.rectSize = rect;
  const TextLayout topLeft = Engine().Layout("$ 12.0", base);
  const Vec2 size = topLeft.preferredSize;
  struct Case {
    TextHAlign h;
    TextVAlign v;
    Vec2 shift;  // of every quad, relative to top-left
  };
  const Case cases[] = {
      {TextHAlign::Center, TextVAlign::Top, {(rect.x - size.x) / 2, 0.0f}},
      {TextHAlign::Right, TextVAlign::Top, {rect.x - size.x, 0.0f}},
      {TextHAlign::Left, TextVAlign::Middle, {0.0f, -(rect.y - size.y) / 2}},
      {TextHAlign::Center, TextVAlign::Middle, {(rect.x - size.x) / 2, -(rect.y - size.y) / 2}},
      {TextHAlign::Right, TextVAlign::Bottom, {rect.x - size.x, -(rect.y - size.y)}},
      {TextHAlign::Left, TextVAlign::Bottom, {0.0f, -(rect.y - size.y)}},
  };
  for (const Case& c : cases) {
    TextLayoutSettings s = base;
    s.hAlign = c.h;
    s.vAlign = c.v;
    const TextLayout layout = Engine().Layout("$ 12.0", s);
    ASSERT_EQ(layout.quads.size(), topLeft.quads.size());
    for (size_t i = 0; i < layout.quads.size(); ++i) {
      EXPECT_NEAR(layout.quads[i].min.x - topLeft.quads[i].min.x, c.shift.x, 1e-3f);
      EXPECT_NEAR(layout.quads[i].min.y - topLeft.quads[i].min.y, c.shift.y, 1e-3f);
    }
  }
  // Centred in the rect: the line's middle is the rect's middle (ink is nearly symmetric for
  // these glyphs, within the side bearings).
  TextLayoutSettings centred = base;
  centred.hAlign = TextHAlign::Center;
  const Bounds b = QuadBounds(Engine().Layout("$ 12.0", centred));
  EXPECT_NEAR((b.min.x + b.max.x) / 2, rect.x / 2, 0.1f * size.x);
}

TEST(TextLayoutTest, CentredLinesAreEachCentredOnTheirOwnWidth) {
  TextLayoutSettings s;
  s.fontSize = 30.0f;
  s.rectSize = {500.0f, 300.0f};
  const TextLayout left = Engine().Layout("ab\nlonger line", s);
  s.hAlign = TextHAlign::Center;
  const TextLayout centred = Engine().Layout("ab\nlonger line", s);
  const float w0 = Engine().MeasureSize("ab", 30.0f).x;
  const float w1 = Engine().MeasureSize("longer line", 30.0f).x;
  EXPECT_NEAR(QuadBounds(centred, 0).min.x - QuadBounds(left, 0).min.x, (500.0f - w0) / 2, 1e-3f);
  EXPECT_NEAR(QuadBounds(centred, 1).min.x - QuadBounds(left, 1).min.x, (500.0f - w1) / 2, 1e-3f);
}

TEST(TextLayoutTest, TruncateLeavesOutLinesBelowTheRect) {
  TextLayoutSettings s;
  s.fontSize = 30.0f;
  const float one = Engine().Measure("A", s).preferredSize.y;
  const float two = Engine().Measure("A\nB", s).preferredSize.y;
  s.rectSize = {300.0f, two + 1.0f};
  s.overflow = TextOverflow::Truncate;
  const TextLayout cut = Engine().Layout("A\nB\nC", s);
  EXPECT_EQ(cut.lineCount, 3);
  EXPECT_TRUE(cut.truncated);
  EXPECT_EQ(LineTexts(cut), (std::vector<std::u32string>{U"A", U"B", U""}));
  EXPECT_GT(cut.preferredSize.y, two + 1.0f);  // the preferred size still counts every line
  s.overflow = TextOverflow::Overflow;
  const TextLayout all = Engine().Layout("A\nB\nC", s);
  EXPECT_FALSE(all.truncated);
  EXPECT_EQ(LineTexts(all), (std::vector<std::u32string>{U"A", U"B", U"C"}));
  EXPECT_GT(one, 0.0f);
}

// A layout made again into the storage of an earlier one (a label whose text changed) is the
// layout made afresh: nothing of the earlier text is left over, whichever was longer.
TEST(TextLayoutTest, LayingOutAgainIntoTheSameStorageMatchesAFreshLayout) {
  TextLayoutSettings truncating;
  truncating.fontSize = 30.0f;
  truncating.rectSize = {300.0f, 40.0f};
  truncating.overflow = TextOverflow::Truncate;
  TextLayoutSettings wrapping;
  wrapping.fontSize = 24.0f;
  wrapping.rectSize = {90.0f, 0.0f};
  wrapping.wordWrap = true;
  const struct {
    const char* text;
    TextLayoutSettings settings;
  } cases[] = {
      {"A\nB\nC", truncating}, {"1250", {}},        {"wraps into a few lines", wrapping}, {"", {}},
      {"+5\n+ 6", truncating}, {"caf\xc3\xa9", {}},
  };
  TextLayout reused;
  for (const auto& c : cases) {
    Engine().LayoutInto(c.text, c.settings, reused);
    const TextLayout fresh = Engine().Layout(c.text, c.settings);
    EXPECT_EQ(reused.lineCount, fresh.lineCount) << c.text;
    EXPECT_EQ(reused.truncated, fresh.truncated) << c.text;
    EXPECT_EQ(reused.preferredSize, fresh.preferredSize) << c.text;
    EXPECT_EQ(LineTexts(reused), LineTexts(fresh)) << c.text;
    ASSERT_EQ(reused.quads.size(), fresh.quads.size()) << c.text;
    for (size_t i = 0; i < fresh.quads.size(); ++i) {
      EXPECT_EQ(reused.quads[i].min, fresh.quads[i].min) << c.text << " glyph " << i;
      EXPECT_EQ(reused.quads[i].max, fresh.quads[i].max) << c.text << " glyph " << i;
      EXPECT_EQ(reused.quads[i].uvMin, fresh.quads[i].uvMin) << c.text << " glyph " << i;
    }
  }
}

TEST(TextLayoutTest, KerningTightensPairsTheFontKerns) {
  const float size = 48.0f;
  const float pair = Engine().MeasureSize("AV", size).x;
  const float apart = Engine().MeasureSize("A", size).x + Engine().MeasureSize("V", size).x;
  EXPECT_LT(pair, apart - 0.5f);
  // The quads follow: V sits closer to A than its advance alone would put it.
  TextLayoutSettings s;
  s.fontSize = size;
  const TextLayout kerned = Engine().Layout("AV", s);
  const TextLayout spaced = Engine().Layout("A V", s);
  ASSERT_EQ(kerned.quads.size(), 2u);
  EXPECT_LT(kerned.quads[1].min.x - kerned.quads[0].min.x,
            spaced.quads[1].min.x - spaced.quads[0].min.x);
}

bool Fits(const char* text, TextLayoutSettings s, float size) {
  s.fontSize = size;
  const Vec2 m = Engine().Measure(text, s).preferredSize;
  return m.x <= s.rectSize.x * 1.001f && m.y <= s.rectSize.y * 1.001f;
}

TEST(TextLayoutTest, AutoSizePicksTheLargestSizeThatFits) {
  const float min = 10.0f, max = 60.0f;
  const Vec2 at30 = Engine().MeasureSize("$ 12.0", 30.0f);
  struct Case {
    const char* text;
    Vec2 rect;
    bool wrap;
    float expected;  // < 0: somewhere strictly between min and max
  };
  const Case cases[] = {
      {"1", {400.0f, 200.0f}, false, max},
      {"a sentence far too long for this box", {20.0f, 5.0f}, false, min},
      {"a sentence far too long for this box", {20.0f, 5.0f}, true, min},
      {"$ 12.0", {at30.x, 500.0f}, false, 30.0f},  // width-bound
      {"$ 12.0", {500.0f, at30.y}, false, 30.0f},  // height-bound
      {"one two three four five", {160.0f, 120.0f}, true, -1.0f},
  };
  for (const Case& c : cases) {
    TextLayoutSettings s;
    s.rectSize = c.rect;
    s.wordWrap = c.wrap;
    const float size = Engine().FitSize(c.text, s, min, max);
    if (c.expected > 0.0f) {
      EXPECT_NEAR(size, c.expected, 0.5f) << c.text;
    } else {
      EXPECT_GT(size, min) << c.text;
      EXPECT_LT(size, max) << c.text;
    }
    if (size > min) {
      EXPECT_TRUE(Fits(c.text, s, size)) << c.text << " at " << size;
    }
    if (size < max) {
      EXPECT_FALSE(Fits(c.text, s, size + 0.5f)) << c.text << " at " << size;
    }
    const TextLayout fitted = Engine().LayoutFitted(c.text, s, min, max);
    EXPECT_EQ(fitted.fontSize, size) << c.text;
  }
  // The wrapped case really needed more than one line at the size it picked.
  TextLayoutSettings s;
  s.rectSize = {160.0f, 120.0f};
  s.wordWrap = true;
  EXPECT_GT(Engine().LayoutFitted("one two three four five", s, min, max).lineCount, 1);
}

TEST(TextLayoutTest, AutoSizeWithMaxBelowMinUsesMin) {
  TextLayoutSettings s;
  s.rectSize = {400.0f, 200.0f};
  EXPECT_EQ(Engine().FitSize("1", s, 20.0f, 12.0f), 20.0f);
}

TEST(TextLayoutTest, EmptyTextHasNoLinesAndFitsAtMax) {
  TextLayoutSettings s;
  s.rectSize = {100.0f, 50.0f};
  const TextLayout layout = Engine().Layout("", s);
  EXPECT_EQ(layout.lineCount, 0);
  EXPECT_TRUE(layout.quads.empty());
  EXPECT_EQ(layout.preferredSize, Vec2(0.0f, 0.0f));
  EXPECT_EQ(Engine().FitSize("", s, 10.0f, 40.0f), 40.0f);
}

TEST(TextLayoutTest, DefaultFontMeasureFitsTheLabelHook) {
  const Vec2 direct = Engine().MeasureSize("+25", 36.0f);
  EXPECT_EQ(MeasureWithDefaultFont("+25", 36.0f), direct);
  EXPECT_GT(direct.x, 0.0f);
}

}  // namespace
}  // namespace tf
