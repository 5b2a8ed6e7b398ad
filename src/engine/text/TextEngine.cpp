/*
 * Keeps a font and its glyph atlas in step and forwards text to the fitting, layout and measuring
 * functions, with one shared engine built on first use.
 */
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

TextEngine& TextEngine::Default() {
  static TextEngine engine(kDefaultFontPath);
  return engine;
}

Vec2 MeasureWithDefaultFont(std::string_view text, float fontSize) {
  return TextEngine::Default().MeasureSize(text, fontSize);
}

}  // namespace tf
