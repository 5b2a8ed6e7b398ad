#include "engine/text/TextLayout.h"

#include <algorithm>

#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/Sdf.h"
#include "engine/text/TextLines.h"

namespace tf {

namespace {

// Slack for float rounding when testing whether a block fits its rectangle.
constexpr float kFitSlack = 1e-4f;
// Font sizes closer than this count as the same when fitting.
constexpr float kFitPrecision = 0.1f;
// Characters of a label the layout's own lists have room for from the start.
constexpr size_t kGlyphRoom = 512;

struct Metrics {
  float ascent, descent, lineAdvance;
};

Metrics LineMetrics(const Font& font, const TextLayoutSettings& s) {
  const float size = s.fontSize;
  return {font.ascent() * size, font.descent() * size,
          (font.ascent() - font.descent() + font.lineGap()) * size * s.lineSpacing};
}

// The text broken into lines, in storage kept for the thread's next layout, so laying a label
// out again allocates nothing once the storage has grown to its text. Valid until the next call.
const BrokenText& Break(const Font& font, std::string_view text, const TextLayoutSettings& s) {
  thread_local BrokenText broken = [] {
    BrokenText b;  // room for any of the game's labels from the start
    b.chars.reserve(kGlyphRoom);
    b.lines.reserve(32);
    return b;
  }();
  const float maxWidth = s.wordWrap ? s.rectSize.x : 0.0f;
  DrawnCharactersInto(font, text, broken.chars);
  BreakLinesInPlace(font, broken, s.fontSize, maxWidth);
  return broken;
}

// Height is one full line plus an advance for each further line, so lineSpacing leaves a single
// line unchanged. With no lines, the size stays zero.
void Measure(const Font& font, const BrokenText& broken, const TextLayoutSettings& s,
             TextLayout& out) {
  out.fontSize = s.fontSize;
  out.lineCount = static_cast<int>(broken.lines.size());
  if (broken.lines.empty()) return;
  const Metrics m = LineMetrics(font, s);
  out.preferredSize = {broken.widest, (m.ascent - m.descent) +
                                          static_cast<float>(out.lineCount - 1) * m.lineAdvance};
}

// The slack grows with the box: a 200-pixel side tolerates 0.02, a side under 1 tolerates 0.0001.
bool Fits(const Font& font, std::string_view text, TextLayoutSettings s, float size) {
  s.fontSize = size;
  const TextLayout m = MeasureTextBlock(font, text, s);
  const Vec2 box = s.rectSize;
  if (box.x > 0.0f && m.preferredSize.x > box.x + kFitSlack * std::max(1.0f, box.x)) return false;
  if (box.y > 0.0f && m.preferredSize.y > box.y + kFitSlack * std::max(1.0f, box.y)) return false;
  return true;
}

}  // namespace

TextLayout MeasureTextBlock(const Font& font, std::string_view text,
                            const TextLayoutSettings& settings) {
  TextLayout out;
  Measure(font, Break(font, text, settings), settings, out);
  return out;
}

TextLayout LayoutText(const Font& font, GlyphAtlas& atlas, std::string_view text,
                      const TextLayoutSettings& settings) {
  TextLayout out;
  LayoutTextInto(font, atlas, text, settings, out);
  return out;
}

void LayoutTextInto(const Font& font, GlyphAtlas& atlas, std::string_view text,
                    const TextLayoutSettings& settings, TextLayout& out) {
  out.quads.clear();
  out.preferredSize = {0.0f, 0.0f};
  out.lineCount = 0;
  out.truncated = false;
  const BrokenText& broken = Break(font, text, settings);
  Measure(font, broken, settings, out);
  if (broken.lines.empty()) {
    out.atlasVersion = atlas.version();
    return;
  }
  const Metrics m = LineMetrics(font, settings);
  const Vec2 rect = settings.rectSize;
  const float height = out.preferredSize.y;
  float top = 0.0f;  // top of the first line
  switch (settings.vAlign) {
    case TextVAlign::Top:
      top = std::max(rect.y, 0.0f);
      break;
    case TextVAlign::Middle:
      top = (std::max(rect.y, 0.0f) + height) * 0.5f;
      break;
    case TextVAlign::Bottom:
      top = height;
      break;
  }
  const bool truncate = settings.overflow == TextOverflow::Truncate && rect.y > 0.0f;
  const float slack = kFitSlack * std::max(1.0f, rect.y);
  const float k = settings.fontSize / kSdfBasePixelSize;

  // Glyphs are placed first and given UVs afterwards: adding a glyph may grow the atlas. The
  // list has room for as many glyphs as the line breaker has characters from the start, so a
  // label longer than any before (a count gaining a digit) does not grow it.
  thread_local std::vector<const AtlasGlyph*> pending = [] {
    std::vector<const AtlasGlyph*> p;
    p.reserve(kGlyphRoom);
    return p;
  }();
  pending.clear();
  for (size_t li = 0; li < broken.lines.size(); ++li) {
    const TextLine& line = broken.lines[li];
    const float baseline = top - m.ascent - static_cast<float>(li) * m.lineAdvance;
    if (truncate && (baseline + m.ascent > rect.y + slack || baseline + m.descent < -slack)) {
      out.truncated = true;
      continue;
    }
    float pen = 0.0f;
    switch (settings.hAlign) {
      case TextHAlign::Left:
        pen = 0.0f;
        break;
      case TextHAlign::Center:
        pen = (std::max(rect.x, 0.0f) - line.width) * 0.5f;
        break;
      case TextHAlign::Right:
        pen = std::max(rect.x, 0.0f) - line.width;
        break;
    }
    for (size_t i = line.begin; i < line.end; ++i) {
      const char32_t c = broken.chars[i];
      if (i > line.begin) pen += font.Kerning(broken.chars[i - 1], c) * settings.fontSize;
      const AtlasGlyph& g = atlas.Glyph(c);
      if (g.inAtlas) {
        GlyphQuad q;
        q.min.x = pen + static_cast<float>(g.xOffset) * k;
        q.max.y = baseline - static_cast<float>(g.yOffset) * k;
        q.max.x = q.min.x + static_cast<float>(g.width) * k;
        q.min.y = q.max.y - static_cast<float>(g.height) * k;
        q.character = c;
        q.line = static_cast<int>(li);
        out.quads.push_back(q);
        pending.push_back(&g);
      }
      pen += font.Advance(c) * settings.fontSize;
    }
  }
  const float invW = 1.0f / static_cast<float>(atlas.width());
  const float invH = 1.0f / static_cast<float>(atlas.height());
  for (size_t i = 0; i < out.quads.size(); ++i) {
    const AtlasGlyph& g = *pending[i];
    out.quads[i].uvMin = {static_cast<float>(g.x) * invW, static_cast<float>(g.y) * invH};
    out.quads[i].uvMax = {static_cast<float>(g.x + g.width) * invW,
                          static_cast<float>(g.y + g.height) * invH};
  }
  out.atlasVersion = atlas.version();
}

float FitFontSize(const Font& font, std::string_view text, const TextLayoutSettings& settings,
                  float minSize, float maxSize) {
  float lo = minSize;
  float hi = std::max(minSize, maxSize);
  // Trying the largest size first also settles empty text, which measures zero and so gets hi.
  if (Fits(font, text, settings, hi)) return hi;
  if (!Fits(font, text, settings, lo)) return lo;
  // From here lo fits and hi does not, and each halving keeps that true, so returning lo is a size
  // that was tested. A range of 32 takes nine halvings to drop below 0.1.
  while (hi - lo > kFitPrecision) {
    const float mid = 0.5f * (lo + hi);
    (Fits(font, text, settings, mid) ? lo : hi) = mid;
  }
  return lo;
}

}  // namespace tf
