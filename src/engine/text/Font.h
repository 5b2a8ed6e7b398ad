#pragma once
// A TrueType font read from a file, through stb_truetype.
//   Load / valid    reading the file; failures are logged with the path and leave an empty font
//   metrics         ascent, descent, line gap, advances and kerning, all in ems (multiply by
//                   the font size in pixels)
//   RasterizeSdf    one glyph as a signed-distance bitmap at the atlas base size (see Sdf.h)
// An empty font (missing or unreadable file) answers zero for every metric and has no glyphs,
// so text in it measures as zero size and draws nothing.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tf {

// DejaVu Sans from Debian's fonts-dejavu-core: the game's default font.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A glyph's signed-distance bitmap at kSdfBasePixelSize. xOffset / yOffset place its top-left
// texel relative to the pen position on the baseline, in base pixels with y pointing down.
// Glyphs without outlines (space) have an empty bitmap.
struct SdfGlyphBitmap {
  int width = 0;
  int height = 0;
  int xOffset = 0;
  int yOffset = 0;
  std::vector<unsigned char> pixels;  // width * height, row by row from the top
};

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Reads a TTF file. On failure logs an error naming the path, leaves the font empty and
  // returns false. A font that was loaded before is replaced either way.
  bool Load(const std::string& path);
  bool valid() const;
  const std::string& path() const { return path_; }

  // Vertical metrics in ems: ascent above the baseline (positive), descent below it (negative),
  // and the extra gap between lines.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }

  bool HasGlyph(char32_t cp) const;
  // The character drawn for cp: cp itself, or the replacement character (else '?') when the
  // font lacks it. Control characters other than tab map to nothing (0).
  char32_t Resolve(char32_t cp) const;
  // Horizontal advance in ems.
  float Advance(char32_t cp) const;
  // Kerning adjustment between a pair, in ems (usually negative or zero).
  float Kerning(char32_t left, char32_t right) const;

  SdfGlyphBitmap RasterizeSdf(char32_t cp) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
  float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
  float emScale_ = 0.0f;  // font units to ems
  mutable std::unordered_map<char32_t, float> advances_;
  mutable std::unordered_map<char32_t, char32_t> resolved_;
};

}  // namespace tf
