#pragma once
// The glyph atlas: one single-channel texture holding the signed-distance bitmap of every glyph
// laid out so far (encoding in Sdf.h). Glyphs are added on first use, packed on shelves; when
// the texture is full it doubles (up to maxSize on each side) keeping every glyph where it is.
// The render device uploads pixels() whenever version() differs from the version it uploaded;
// the version changes only when pixels or size change, never when a known glyph is looked up.
// Texture coordinates: u runs along a row, v down the rows, with v = 0 at the first row of
// pixels() (the row glTexImage2D puts at t = 0).
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tf {

class Font;

struct AtlasGlyph {
  // False for glyphs with nothing to draw (space) and for glyphs that did not fit.
  bool inAtlas = false;
  int x = 0, y = 0, width = 0, height = 0;  // texels in the atlas
  // Top-left texel relative to the pen on the baseline, in base pixels, y down.
  int xOffset = 0, yOffset = 0;
};

class GlyphAtlas {
 public:
  static constexpr int kDefaultInitialSize = 512;
  static constexpr int kDefaultMaxSize = 4096;

  explicit GlyphAtlas(const Font& font, int initialSize = kDefaultInitialSize,
                      int maxSize = kDefaultMaxSize);

  // The glyph for a character the font draws (see Font::Resolve), rasterised on first request.
  const AtlasGlyph& Glyph(char32_t cp);
  bool Contains(char32_t cp) const { return glyphs_.count(cp) != 0; }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<unsigned char>& pixels() const { return pixels_; }
  uint64_t version() const { return version_; }
  size_t glyphCount() const { return glyphs_.size(); }

  // Forgets every glyph and blanks the texture (after the font changed).
  void Clear();

 private:
  struct Shelf {
    int y = 0, height = 0, used = 0;
  };
  bool Place(int w, int h, int& x, int& y);
  bool Grow();

  const Font& font_;
  int initialSize_;
  int maxSize_;
  int width_ = 0, height_ = 0;
  std::vector<unsigned char> pixels_;
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 0;
  uint64_t version_ = 1;
  bool reportedFull_ = false;
  std::unordered_map<char32_t, AtlasGlyph> glyphs_;
};

}  // namespace tf
