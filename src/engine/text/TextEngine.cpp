#include "engine/text/TextEngine.h"

namespace tf {

TextEngine::TextEngine() = default;

TextEngine::TextEngine(const std::string& fontPath) {
  LoadFont(fontPath);
}

bool TextEngine::LoadFont(const std::string& path) {
  const bool ok = font_.Load(path);
  // Cleared even when loading fails: glyphs are keyed by character alone, so bitmaps of the
  // previous font could otherwise be served.
  atlas_.Clear();
  return ok;
}

TextLayout TextEngine::LayoutFitted(std::string_view text, TextLayoutSettings settings,
                                    float minSize, float maxSize) {
  settings.fontSize = FitFontSize(font_, text, settings, minSize, maxSize);
  return LayoutText(font_, atlas_, text, settings);
}

Vec2 TextEngine::MeasureSize(std::string_view text, float fontSize) const {
  TextLayoutSettings s;
  s.fontSize = fontSize;
  return MeasureTextBlock(font_, text, s).preferredSize;
}

void TextEngine::WarmGlyphs(std::u32string_view characters) {
  for (const char32_t cp : characters) {
    if (const char32_t drawn = font_.Resolve(cp)) {
      atlas_.Glyph(drawn);
      font_.Advance(drawn);  // kept by the font on first use too
    }
  }
}

TextEngine& TextEngine::Default() {
  static TextEngine engine(kDefaultFontPath);
  // The characters the game's labels are made of (printable ASCII: words, digits and the
  // money's signs), rasterised once now so that a label showing one for the first time in play
  // does not add to the atlas mid-frame.
  [[maybe_unused]] static const bool warmed = [] {
    std::u32string ascii;
    for (char32_t cp = U' '; cp <= U'~'; ++cp)
      ascii.push_back(cp);
    engine.WarmGlyphs(ascii);
    return true;
  }();
  return engine;
}

Vec2 MeasureWithDefaultFont(std::string_view text, float fontSize) {
  return TextEngine::Default().MeasureSize(text, fontSize);
}

}  // namespace tf
