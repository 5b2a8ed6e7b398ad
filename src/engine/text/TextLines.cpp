#include "engine/text/TextLines.h"

#include <algorithm>

#include "engine/text/Font.h"
#include "engine/text/Utf8.h"

namespace tf {

namespace {
// Slack for float rounding when comparing a line with the width it must fit.
constexpr float kWidthSlack = 1e-3f;
}  // namespace

std::u32string DrawnCharacters(const Font& font, std::string_view text) {
  std::u32string out;
  DrawnCharactersInto(font, text, out);
  return out;
}

void DrawnCharactersInto(const Font& font, std::string_view text, std::u32string& out) {
  if (!font.valid()) {
    out.clear();
    return;
  }
  // Decoded, then kept or replaced in place: the drawn characters are never more.
  DecodeUtf8Into(text, out);
  size_t kept = 0;
  for (const char32_t cp : out) {
    if (cp == U'\n') {
      out[kept++] = cp;
    } else if (char32_t drawn = font.Resolve(cp)) {
      out[kept++] = drawn;
    }
  }
  out.resize(kept);
}

BrokenText BreakLines(const Font& font, std::u32string chars, float fontSize, float maxWidth) {
  BrokenText result;
  result.chars = std::move(chars);
  BreakLinesInPlace(font, result, fontSize, maxWidth);
  return result;
}

void BreakLinesInPlace(const Font& font, BrokenText& result, float fontSize, float maxWidth) {
  result.lines.clear();
  result.widest = 0.0f;
  const std::u32string& s = result.chars;
  if (s.empty()) return;
  const bool wrap = maxWidth > 0.0f;
  const float limit = maxWidth + kWidthSlack * std::max(1.0f, maxWidth);

  auto step = [&](size_t i, size_t lineStart) {
    const float kern = i > lineStart ? font.Kerning(s[i - 1], s[i]) : 0.0f;
    return (kern + font.Advance(s[i])) * fontSize;
  };
  auto emit = [&](size_t begin, size_t end, float width) {
    result.lines.push_back({begin, end, width});
    result.widest = std::max(result.widest, width);
  };

  size_t paragraph = 0;
  for (;;) {
    const size_t paragraphEnd = std::min(s.find(U'\n', paragraph), s.size());
    size_t lineStart = paragraph;
    float pen = 0.0f;
    // The last break opportunity on the current line: where its run of spaces starts (and the
    // line's width there) and the first character after the run.
    size_t breakAt = std::u32string::npos, resumeAt = 0;
    float breakWidth = 0.0f;
    for (size_t i = paragraph; i < paragraphEnd; ++i) {
      if (s[i] == U' ') {
        if (i == lineStart || s[i - 1] != U' ') {
          breakAt = i;
          breakWidth = pen;
        }
        resumeAt = i + 1;
        pen += step(i, lineStart);  // spaces never push a line over: they vanish at a break
        continue;
      }
      while (wrap && i > lineStart && pen + step(i, lineStart) > limit) {
        if (breakAt != std::u32string::npos && breakAt > lineStart) {
          emit(lineStart, breakAt, breakWidth);
          lineStart = resumeAt;
          pen = 0.0f;
          for (size_t j = lineStart; j < i; ++j)
            pen += step(j, lineStart);
        } else {
          emit(lineStart, i, pen);  // one word wider than the line: break inside it
          lineStart = i;
          pen = 0.0f;
        }
        breakAt = std::u32string::npos;
      }
      pen += step(i, lineStart);
    }
    emit(lineStart, paragraphEnd, pen);
    if (paragraphEnd >= s.size()) break;
    paragraph = paragraphEnd + 1;
  }
}

}  // namespace tf
