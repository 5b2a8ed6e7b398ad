#pragma once
// Breaking text into lines (used by the layout; not called by game code).
// The text is first reduced to the characters the font draws: '\n' ends a line, other control
// characters are dropped, characters the font lacks become its replacement glyph. With a
// maximum width, a line breaks at the last space that keeps it within the width (the spaces at
// the break are dropped); a word wider than the whole line is broken between characters.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class Font;

struct TextLine {
  size_t begin = 0, end = 0;  // range in the drawn characters
  float width = 0.0f;         // advance width in pixels, kerning included
};

struct BrokenText {
  std::u32string chars;  // drawn characters, '\n' kept as line ends
  std::vector<TextLine> lines;
  float widest = 0.0f;
};

// The characters of text the font draws, with '\n' line ends.
std::u32string DrawnCharacters(const Font& font, std::string_view text);
// The same into out, reusing its storage (a label laid out again allocates nothing).
void DrawnCharactersInto(const Font& font, std::string_view text, std::u32string& out);

// maxWidth <= 0 breaks only at '\n'.
BrokenText BreakLines(const Font& font, std::u32string chars, float fontSize, float maxWidth);
// Breaks out.chars into out.lines (and out.widest), reusing their storage.
void BreakLinesInPlace(const Font& font, BrokenText& out, float fontSize, float maxWidth);

}  // namespace tf
