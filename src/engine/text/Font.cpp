/*
 * Loads a font file, checks its table directory, and answers glyph queries through stb_truetype.
 * Load must succeed before the queries give anything but empty results. Metrics are scaled from
 * font units to ems once, and advances and resolved characters are cached on first use, so even
 * const queries write to shared state.
 */
#include "engine/text/Font.h"

#include <stb/stb_truetype.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "core/FileRead.h"
#include "core/Log.h"
#include "engine/text/Sdf.h"
#include "engine/text/Utf8.h"

namespace tf {

// The info keeps a pointer into data, so both live together and data must not be resized or
// replaced once the font is initialised.
struct Font::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

namespace {

// Fonts are a few MiB at most; a larger file is not one.
constexpr size_t kMaxFontFileBytes = size_t{64} << 20;

// Font files are big-endian. The caller makes sure four bytes exist from at.
uint32_t ReadU32(const std::vector<unsigned char>& d, size_t at) {
  return (uint32_t{d[at]} << 24) | (uint32_t{d[at + 1]} << 16) | (uint32_t{d[at + 2]} << 8) |
         uint32_t{d[at + 3]};
}
uint16_t ReadU16(const std::vector<unsigned char>& d, size_t at) {
  return static_cast<uint16_t>((d[at] << 8) | d[at + 1]);
}

// stb_truetype trusts the file's table directory, so check it lies inside the data before
// handing it over: a truncated or foreign file is refused instead of read out of bounds.
// Returns the offset of the first font in the file, or -1.
long CheckedFontOffset(const std::vector<unsigned char>& d) {
  if (d.size() < 12) return -1;
  size_t offset = 0;
  const uint32_t tag = ReadU32(d, 0);
  // A collection stores its first font's offset at byte 12, hence the need for 16 bytes.
  if (tag == 0x74746366u) {  // 'ttcf': a collection, use its first font
    if (d.size() < 16) return -1;
    offset = ReadU32(d, 12);
  }
  // Subtracting after the first test avoids an addition that could wrap where size_t is 32 bits.
  if (offset > d.size() || d.size() - offset < 12) return -1;
  const uint32_t version = ReadU32(d, offset);
  if (version != 0x00010000u && version != 0x74727565u /* true */ &&
      version != 0x4F54544Fu /* OTTO */) {
    return -1;
  }
  const size_t tables = ReadU16(d, offset + 4);
  // The header is 12 bytes and each table record 16, so ten tables at offset 0 need 172 bytes.
  if (tables == 0 || offset + 12 + tables * 16 > d.size()) return -1;
  for (size_t t = 0; t < tables; ++t) {
    const size_t rec = offset + 12 + t * 16;
    // Held in 64 bits so the sum can't wrap: 0xFFFFFFF0 plus 0x20 would become 0x10 in 32 bits and
    // pass. Table offsets count from the start of the file, even within a collection.
    const uint64_t at = ReadU32(d, rec + 8);
    const uint64_t len = ReadU32(d, rec + 12);
    if (at + len > d.size()) return -1;
  }
  return static_cast<long>(offset);
}

}  // namespace

Font::Font() = default;
Font::~Font() = default;

bool Font::valid() const {
  return impl_ != nullptr;
}

bool Font::Load(const std::string& path) {
  // Everything from the previous font goes first, so an early return leaves an empty font rather
  // than a mix of two.
  impl_.reset();
  path_ = path;
  ascent_ = descent_ = lineGap_ = emScale_ = 0.0f;
  advances_.clear();
  resolved_.clear();

  // Only a regular file: a FIFO or a device named by mistake would block or never end.
  std::string bytes, error;
  if (!ReadRegularFile(path, bytes, error, kMaxFontFileBytes)) {
    Log::Error("Font {0} could not be read ({1}); text will not be drawn", path, error);
    return false;
  }
  // Kept local until stb accepts the data; impl_ being set is what valid() reports.
  auto impl = std::make_unique<Impl>();
  impl->data.assign(bytes.begin(), bytes.end());
  const long offset = CheckedFontOffset(impl->data);
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), static_cast<int>(offset))) {
    Log::Error("Font {0} is not a readable TrueType font; text will not be drawn", path);
    return false;
  }
  // One over the units per em: at 2048 units, an advance of 1024 becomes 0.5 em.
  emScale_ = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * emScale_;
  descent_ = static_cast<float>(descent) * emScale_;
  lineGap_ = static_cast<float>(gap) * emScale_;
  impl_ = std::move(impl);
  return true;
}

bool Font::HasGlyph(char32_t cp) const {
  return impl_ && stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) != 0;
}

char32_t Font::Resolve(char32_t cp) const {
  if (!impl_) return 0;
  // A tab is drawn as a space, so this must come before the control character test, which would
  // drop it.
  if (cp == U'\t') return U' ';
  if (cp < 0x20 || cp == 0x7F) return 0;
  if (auto it = resolved_.find(cp); it != resolved_.end()) return it->second;
  char32_t drawn = cp;
  if (!HasGlyph(cp)) drawn = HasGlyph(kReplacementCharacter) ? kReplacementCharacter : U'?';
  // The fallback is cached too, so a missing character costs its glyph lookups once.
  resolved_.emplace(cp, drawn);
  return drawn;
}

float Font::Advance(char32_t cp) const {
  if (!impl_ || cp == 0) return 0.0f;
  if (auto it = advances_.find(cp); it != advances_.end()) return it->second;
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(cp), &advance, &bearing);
  const float em = static_cast<float>(advance) * emScale_;
  advances_.emplace(cp, em);
  return em;
}

float Font::Kerning(char32_t left, char32_t right) const {
  if (!impl_ || left == 0 || right == 0) return 0.0f;
  // Looked up on each call, unlike advances, and scaled to ems the same way.
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left),
                                                          static_cast<int>(right))) *
         emScale_;
}

SdfGlyphBitmap Font::RasterizeSdf(char32_t cp) const {
  SdfGlyphBitmap out;
  if (!impl_ || cp == 0) return out;
  // Scaled to the fixed base size instead of emScale_, so one bitmap can serve every drawn size.
  const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, kSdfBasePixelSize);
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* sdf = stbtt_GetCodepointSDF(&impl_->info, scale, static_cast<int>(cp), kSdfPadding,
                                             static_cast<unsigned char>(kSdfOnEdge),
                                             kSdfValuePerPixel, &w, &h, &xoff, &yoff);
  if (!sdf) return out;  // no outline: nothing to draw
  out.width = w;
  out.height = h;
  out.xOffset = xoff;
  out.yOffset = yoff;
  // Copied out because stb owns the buffer, which is freed right after.
  out.pixels.assign(sdf, sdf + static_cast<size_t>(w) * static_cast<size_t>(h));
  stbtt_FreeSDF(sdf, nullptr);
  return out;
}

}  // namespace tf
