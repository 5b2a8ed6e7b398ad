#pragma once
// Laying text out in a rectangle: glyph quads for the renderer, the measured size, and the
// largest font size that fits (auto-size).
//   TextLayoutSettings  font size, rectangle, alignment, wrapping, overflow, line spacing
//   GlyphQuad / TextLayout  the result
//   LayoutText / MeasureTextBlock / FitFontSize  the operations, on a font and its atlas
// Units are pixels (or whatever unit the font size is given in: everything scales with it).
// Positions are relative to the rectangle's bottom-left corner, y up. One line of text is
// (ascent - descent) x fontSize high; each further line adds
// (ascent - descent + lineGap) x fontSize x lineSpacing. Widths are advance widths with kerning.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Vec.h"

namespace tf {

class Font;
class GlyphAtlas;

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };
// What happens to lines that do not fit the rectangle's height: drawn anyway, or left out.
enum class TextOverflow { Overflow, Truncate };

struct TextLayoutSettings {
  float fontSize = 36.0f;  // pixels per em
  // The rectangle's width and height. A side of 0 or less is unbounded: no wrapping, no
  // truncation and no limit when fitting; alignment then works about the origin.
  Vec2 rectSize{0.0f, 0.0f};
  TextHAlign hAlign = TextHAlign::Left;
  TextVAlign vAlign = TextVAlign::Top;
  bool wordWrap = false;
  TextOverflow overflow = TextOverflow::Overflow;
  float lineSpacing = 1.0f;  // multiplies the distance between baselines
};

// One glyph to draw: a quad covering the glyph's distance-field bitmap, border included (so
// outlines have room), textured from the atlas.
struct GlyphQuad {
  Vec2 min{0.0f, 0.0f};  // bottom-left corner
  Vec2 max{0.0f, 0.0f};  // top-right corner
  // Atlas coordinates of the top-left corner (min.x, max.y) and of the bottom-right corner
  // (max.x, min.y); see GlyphAtlas for the orientation.
  Vec2 uvMin{0.0f, 0.0f};
  Vec2 uvMax{0.0f, 0.0f};
  char32_t character = 0;
  int line = 0;
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  // Width of the widest line and height of all lines, at fontSize, whatever the overflow.
  Vec2 preferredSize{0.0f, 0.0f};
  int lineCount = 0;
  float fontSize = 0.0f;
  bool truncated = false;     // some lines were left out (TextOverflow::Truncate)
  uint64_t atlasVersion = 0;  // the atlas version the UVs refer to; lay out again when it changes
};

// Lays text out, adding any glyphs it needs to the atlas. An empty font gives an empty layout.
TextLayout LayoutText(const Font& font, GlyphAtlas& atlas, std::string_view text,
                      const TextLayoutSettings& settings);
// The same into out, reusing its storage: a label laid out again allocates nothing once the
// storage has grown to its text.
void LayoutTextInto(const Font& font, GlyphAtlas& atlas, std::string_view text,
                    const TextLayoutSettings& settings, TextLayout& out);

// The preferred size and line count alone, without touching the atlas.
TextLayout MeasureTextBlock(const Font& font, std::string_view text,
                            const TextLayoutSettings& settings);

// The largest font size in [minSize, maxSize] at which the text, laid out with the other
// settings, fits the rectangle (within 0.1 px of the true limit); minSize when it fits at none.
// A maxSize below minSize counts as minSize.
float FitFontSize(const Font& font, std::string_view text, const TextLayoutSettings& settings,
                  float minSize, float maxSize);

}  // namespace tf
