#pragma once
// The text engine the UI labels and world-space text draw with: one font and its glyph atlas.
//   TextEngine            owns a Font and a GlyphAtlas; lays out, measures and fits text
//   TextEngine::Default   the engine for the default font (DejaVu Sans), loaded on first use
//   MeasureWithDefaultFont  size of a string in the default font; fits the UI's measuring hook
// A missing or unreadable font is logged once when loading and leaves an engine whose text
// measures as zero size and draws nothing. Main thread only.
#include <string>
#include <string_view>

#include "core/Vec.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

namespace tf {

class TextEngine {
 public:
  TextEngine();  // no font yet
  explicit TextEngine(const std::string& fontPath);
  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

  // Replaces the font (and blanks the atlas). False, with an error logged, when it cannot be read.
  bool LoadFont(const std::string& path);
  const Font& font() const { return font_; }
  const GlyphAtlas& atlas() const { return atlas_; }
  // Puts the glyphs of these characters (those the font draws) in the atlas now.
  void WarmGlyphs(std::u32string_view characters);

  // Glyph quads, measured size and line count; adds the glyphs it needs to the atlas.
  TextLayout Layout(std::string_view text, const TextLayoutSettings& settings) {
    return LayoutText(font_, atlas_, text, settings);
  }
  // The same into out, reusing its storage.
  void LayoutInto(std::string_view text, const TextLayoutSettings& settings, TextLayout& out) {
    LayoutTextInto(font_, atlas_, text, settings, out);
  }
  // Auto-size: lays out at the largest size in [minSize, maxSize] that fits settings.rectSize
  // (minSize when none does); settings.fontSize is ignored. The size is in the result.
  TextLayout LayoutFitted(std::string_view text, TextLayoutSettings settings, float minSize,
                          float maxSize);

  // Measured size and line count without touching the atlas.
  TextLayout Measure(std::string_view text, const TextLayoutSettings& settings) const {
    return MeasureTextBlock(font_, text, settings);
  }
  // Size of a string at a font size, breaking lines only at '\n'.
  Vec2 MeasureSize(std::string_view text, float fontSize) const;
  float FitSize(std::string_view text, const TextLayoutSettings& settings, float minSize,
                float maxSize) const {
    return FitFontSize(font_, text, settings, minSize, maxSize);
  }

  static TextEngine& Default();

 private:
  Font font_;
  GlyphAtlas atlas_{font_};
};

// The size of a string in the default font at a font size, breaking only at '\n'. Its signature
// matches the UI toolkit's text-measuring hook: SetTextMeasure(&MeasureWithDefaultFont).
Vec2 MeasureWithDefaultFont(std::string_view text, float fontSize);

}  // namespace tf
