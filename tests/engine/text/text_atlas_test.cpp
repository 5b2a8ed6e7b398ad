// The glyph atlas as the render device sees it: distance-field pixels, a version that changes
// only with new glyphs, UVs that point at each glyph, growth, and characters beyond ASCII.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Log.h"
#include "engine/text/Sdf.h"
#include "engine/text/TextEngine.h"
#include "engine/text/Utf8.h"

namespace tf {

namespace {

TextLayoutSettings At(float size) {
  TextLayoutSettings s;
  s.fontSize = size;
  return s;
}

size_t NonZero(const GlyphAtlas& atlas) {
  return static_cast<size_t>(std::count_if(atlas.pixels().begin(), atlas.pixels().end(),
                                           [](unsigned char v) { return v != 0; }));
}

// The atlas texels a quad samples.
std::vector<unsigned char> QuadTexels(const GlyphAtlas& atlas, const GlyphQuad& q) {
  const int x0 = static_cast<int>(std::lround(q.uvMin.x * atlas.width()));
  const int y0 = static_cast<int>(std::lround(q.uvMin.y * atlas.height()));
  const int x1 = static_cast<int>(std::lround(q.uvMax.x * atlas.width()));
  const int y1 = static_cast<int>(std::lround(q.uvMax.y * atlas.height()));
  std::vector<unsigned char> out;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x)
      out.push_back(atlas.pixels()[static_cast<size_t>(y) * atlas.width() + x]);
  }
  return out;
}

TEST(GlyphAtlasTest, LayingOutTextFillsTheAtlasAndBumpsTheVersionOnlyForNewGlyphs) {
  TextEngine engine(kDefaultFontPath);
  const GlyphAtlas& atlas = engine.atlas();
  ASSERT_EQ(atlas.pixels().size(), static_cast<size_t>(atlas.width()) * atlas.height());
  EXPECT_EQ(NonZero(atlas), 0u);
  const uint64_t empty = atlas.version();

  const TextLayout first = engine.Layout("$ 12.0", At(36.0f));
  EXPECT_GT(NonZero(atlas), 0u);
  const uint64_t v1 = atlas.version();
  EXPECT_NE(v1, empty);
  EXPECT_EQ(first.atlasVersion, v1);

  // Known glyphs at any size, in any order, and spaces add nothing.
  engine.Layout("$ 12.0", At(12.0f));
  engine.Layout("0.21 $", At(90.0f));
  engine.Layout("   ", At(36.0f));
  engine.Measure("xyz", At(36.0f));  // measuring never rasterises
  EXPECT_EQ(atlas.version(), v1);

  const size_t glyphs = atlas.glyphCount();
  engine.Layout("$ 13.0", At(36.0f));
  EXPECT_NE(atlas.version(), v1);
  EXPECT_EQ(atlas.glyphCount(), glyphs + 1);
}

TEST(GlyphAtlasTest, QuadsSampleTheirGlyphsDistanceField) {
  TextEngine engine(kDefaultFontPath);
  const TextLayout layout = engine.Layout("Hg", At(48.0f));
  ASSERT_EQ(layout.quads.size(), 2u);
  const float thresholdOutline = SdfOutlineEdge(1.0f) * 255.0f;
  for (const GlyphQuad& q : layout.quads) {
    // At the base size a texel is a pixel, so the quad is exactly its bitmap's size.
    const int w = static_cast<int>(std::lround((q.uvMax.x - q.uvMin.x) * engine.atlas().width()));
    const int h = static_cast<int>(std::lround((q.uvMax.y - q.uvMin.y) * engine.atlas().height()));
    EXPECT_NEAR(q.max.x - q.min.x, static_cast<float>(w), 1e-3f);
    EXPECT_NEAR(q.max.y - q.min.y, static_cast<float>(h), 1e-3f);
    const std::vector<unsigned char> texels = QuadTexels(engine.atlas(), q);
    // Inside the glyph the field is above the edge value...
    EXPECT_GT(*std::max_element(texels.begin(), texels.end()), kSdfOnEdge);
    // ...and every texel on the quad's border is farther out than the widest outline, so a
    // full-width outline closes inside the quad.
    for (int x = 0; x < w; ++x) {
      EXPECT_LT(texels[static_cast<size_t>(x)], thresholdOutline);
      EXPECT_LT(texels[static_cast<size_t>((h - 1) * w + x)], thresholdOutline);
    }
    for (int y = 0; y < h; ++y) {
      EXPECT_LT(texels[static_cast<size_t>(y * w)], thresholdOutline);
      EXPECT_LT(texels[static_cast<size_t>(y * w + w - 1)], thresholdOutline);
    }
  }
}

TEST(GlyphAtlasTest, GrowsWhenFullAndKeepsEarlierGlyphs) {
  Font font;
  ASSERT_TRUE(font.Load(kDefaultFontPath));
  GlyphAtlas atlas(font, 64, 1024);
  const AtlasGlyph first = atlas.Glyph(U'A');
  ASSERT_TRUE(first.inAtlas);
  std::vector<unsigned char> before;
  for (int y = 0; y < first.height; ++y) {
    for (int x = 0; x < first.width; ++x) {
      before.push_back(
          atlas.pixels()[static_cast<size_t>(first.y + y) * atlas.width() + first.x + x]);
    }
  }
  for (char32_t c = U'B'; c <= U'z'; ++c)
    atlas.Glyph(c);
  EXPECT_GT(atlas.width() * atlas.height(), 64 * 64);
  EXPECT_EQ(atlas.pixels().size(), static_cast<size_t>(atlas.width()) * atlas.height());
  const AtlasGlyph& again = atlas.Glyph(U'A');
  EXPECT_EQ(again.x, first.x);
  EXPECT_EQ(again.y, first.y);
  std::vector<unsigned char> after;
  for (int y = 0; y < first.height; ++y) {
    for (int x = 0; x < first.width; ++x) {
      after.push_back(
          atlas.pixels()[static_cast<size_t>(first.y + y) * atlas.width() + first.x + x]);
    }
  }
  EXPECT_EQ(after, before);
  // No two glyphs overlap.
  std::vector<AtlasGlyph> placed;
  for (char32_t c = U'A'; c <= U'z'; ++c) {
    const AtlasGlyph& g = atlas.Glyph(c);
    if (!g.inAtlas) continue;
    EXPECT_LE(g.x + g.width, atlas.width());
    EXPECT_LE(g.y + g.height, atlas.height());
    for (const AtlasGlyph& o : placed) {
      const bool apart = g.x + g.width <= o.x || o.x + o.width <= g.x || g.y + g.height <= o.y ||
                         o.y + o.height <= g.y;
      EXPECT_TRUE(apart) << static_cast<uint32_t>(c);
    }
    placed.push_back(g);
  }
}

TEST(GlyphAtlasTest, FullAtlasWarnsOnceAndSkipsNewGlyphs) {
  Font font;
  ASSERT_TRUE(font.Load(kDefaultFontPath));
  GlyphAtlas atlas(font, 64, 64);
  LogCapture log;
  int drawn = 0;
  for (char32_t c = U'A'; c <= U'Z'; ++c)
    drawn += atlas.Glyph(c).inAtlas ? 1 : 0;
  EXPECT_GT(drawn, 0);
  EXPECT_LT(drawn, 26);
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
  EXPECT_EQ(atlas.width(), 64);
}

TEST(GlyphAtlasTest, CharactersBeyondAsciiAndBadBytesProduceGlyphs) {
  TextEngine engine(kDefaultFontPath);
  struct Case {
    const char* text;
    std::u32string drawn;
  };
  const Case cases[] = {
      {"\xC3\xA9", U"\u00E9"},         // é
      {"\xE2\x82\xAC 5", U"\u20AC5"},  // € 5
      {"caf\xC3\xA9", U"caf\u00E9"},   // café
      {"a\xFF"
       "b",
       U"a\uFFFDb"},                    // a byte that never starts UTF-8
      {"\xE2\x82", U"\uFFFD"},          // a sequence cut short at the end
      {"x\xC3(", U"x\uFFFD("},          // a lead byte followed by ASCII
      {"\xF0\x9F\x8E\xB2", U"\uFFFD"},  // valid, but a character the font lacks
  };
  for (const Case& c : cases) {
    const TextLayout layout = engine.Layout(c.text, At(36.0f));
    std::u32string drawn;
    for (const GlyphQuad& q : layout.quads)
      drawn.push_back(q.character);
    EXPECT_EQ(drawn, c.drawn) << c.text;
    EXPECT_EQ(layout.lineCount, 1) << c.text;
    EXPECT_GT(layout.preferredSize.x, 0.0f) << c.text;
  }
}

}  // namespace
}  // namespace tf
