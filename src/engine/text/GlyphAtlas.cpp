/*
 * Packs glyph bitmaps into one growing texture, rasterising each character the first time it is
 * asked for. Glyph looks in its cache, then has Place find room on horizontal shelves, and Place
 * calls Grow when none is left. The version number rises whenever the pixels or size change, so a
 * holder of a copy can tell it is stale.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Log.h"
#include "engine/text/Font.h"

namespace tf {

namespace {
// Empty texels kept between glyphs so filtering at a quad's edge never reads a neighbour.
constexpr int kGap = 1;
}  // namespace

// Sizes are raised to a usable minimum: 8 and 4 give 16 for both.
GlyphAtlas::GlyphAtlas(const Font& font, int initialSize, int maxSize)
    : font_(font),
      initialSize_(std::max(16, initialSize)),
      maxSize_(std::max(initialSize_, maxSize)) {
  Clear();
}

void GlyphAtlas::Clear() {
  width_ = height_ = initialSize_;
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
  shelves_.clear();
  nextShelfY_ = 0;
  glyphs_.clear();
  reportedFull_ = false;
  ++version_;
}

const AtlasGlyph& GlyphAtlas::Glyph(char32_t cp) {
  if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
  AtlasGlyph glyph;
  const SdfGlyphBitmap bitmap = font_.RasterizeSdf(cp);
  if (bitmap.width > 0 && bitmap.height > 0) {
    int x = 0, y = 0;
    if (Place(bitmap.width, bitmap.height, x, y)) {
      for (int row = 0; row < bitmap.height; ++row) {
        // Index with width_ only after Place returns, as growing may have changed the row length
        // and reallocated pixels_.
        std::memcpy(&pixels_[static_cast<size_t>(y + row) * width_ + x],
                    &bitmap.pixels[static_cast<size_t>(row) * bitmap.width],
                    static_cast<size_t>(bitmap.width));
      }
      glyph = {true, x, y, bitmap.width, bitmap.height, bitmap.xOffset, bitmap.yOffset};
      ++version_;
    } else if (!reportedFull_) {
      // Warns once until Clear, however many characters fail.
      reportedFull_ = true;
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
      Log::Warning("Glyph atlas is full at {0}x{1}; {2} and later new characters are not drawn",
                   width_, height_, code);
    }
  }
  // Blank and unplaced glyphs are stored as well, so they aren't rasterised again; unplaced ones
  // stay undrawn until Clear.
  return glyphs_.emplace(cp, glyph).first->second;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  const int needW = w + kGap, needH = h + kGap;
  // Refused before the loop, since growing the texture could not help.
  if (needW > maxSize_ || needH > maxSize_) return false;
  for (;;) {
    // The lowest shelf that is tall enough and has room, so short glyphs do not waste tall rows.
    Shelf* best = nullptr;
    for (Shelf& s : shelves_) {
      // For a needed height of 21, shelves of 30 and 24 with room yield the 24 one.
      if (s.height >= needH && s.used + needW <= width_ && (!best || s.height < best->height)) {
        best = &s;
      }
    }
    if (!best && nextShelfY_ + needH <= height_ && needW <= width_) {
      // A shelf's height is fixed by its first glyph; later ones must fit within it.
      shelves_.push_back({nextShelfY_, needH, 0});
      nextShelfY_ += needH;
      best = &shelves_.back();
    }
    if (best) {
      x = best->used;
      y = best->y;
      best->used += needW;
      return true;
    }
    if (!Grow()) return false;
  }
}

// From 256 with a maximum of 1024, the sizes go 256x512, 512x512, 512x1024, 1024x1024, then it
// fails.
bool GlyphAtlas::Grow() {
  // Keep the texture at most twice as tall as wide; glyph positions stay as they are.
  if (height_ <= width_ && height_ < maxSize_) {
    height_ *= 2;
    // Added rows go at the end, so existing texels keep their index.
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
  } else if (width_ < maxSize_) {
    const int newWidth = width_ * 2;
    std::vector<unsigned char> wider(static_cast<size_t>(newWidth) * static_cast<size_t>(height_),
                                     0);
    // A wider row moves every later row's start, so each is copied to its new place.
    for (int row = 0; row < height_; ++row) {
      std::memcpy(&wider[static_cast<size_t>(row) * newWidth],
                  &pixels_[static_cast<size_t>(row) * width_], static_cast<size_t>(width_));
    }
    pixels_ = std::move(wider);
    width_ = newWidth;
  } else if (height_ < maxSize_) {
    height_ *= 2;
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
  } else {
    return false;
  }
  ++version_;
  return true;
}

}  // namespace tf
