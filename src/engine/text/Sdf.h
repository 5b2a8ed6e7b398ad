#pragma once
// The signed-distance encoding of the glyph atlas, shared by the atlas and the text shader.
//
// Glyphs are rasterised once, at kSdfBasePixelSize pixels per em, whatever size they are drawn
// at. Each atlas texel holds the distance d from its centre to the glyph's outline, in base
// pixels, positive inside:  value = kSdfOnEdge + d * kSdfValuePerPixel, clamped to 0..255.
// A border of kSdfPadding texels around every glyph keeps the field up to kSdfPadding base
// pixels outside the outline, which is where outlines are drawn.
//
// The shader samples s = value / 255 and draws
//   the face     where s >= SdfFaceEdge()                      (the outline of the glyph itself)
//   the outline  where SdfOutlineEdge(width) <= s < SdfFaceEdge()
// with SdfEdgeSoftness(fontSize) as the smoothstep half-width for one screen pixel of
// antialiasing. An outline width w (0..1, as labels store it) puts the outline's outer edge
// w * kSdfMaxOutlinePixels base pixels outside the glyph, which is
// w * kSdfMaxOutlinePixels * fontSize / kSdfBasePixelSize pixels on screen; w = 1 is the widest
// outline the field holds, and larger values are clamped to it.
#include <algorithm>

namespace tf {

inline constexpr float kSdfBasePixelSize = 48.0f;
inline constexpr int kSdfPadding = 8;
inline constexpr int kSdfOnEdge = 128;
inline constexpr float kSdfValuePerPixel = static_cast<float>(kSdfOnEdge) / kSdfPadding;
// One texel short of the padding, so the outline never reaches the clamped border of the field.
inline constexpr float kSdfMaxOutlinePixels = static_cast<float>(kSdfPadding - 1);

// Normalised sample value on the glyph's outline.
constexpr float SdfFaceEdge() {
  return static_cast<float>(kSdfOnEdge) / 255.0f;
}

// Normalised sample value on the outer edge of an outline of the given width (0..1).
constexpr float SdfOutlineEdge(float outlineWidth) {
  const float w = std::clamp(outlineWidth, 0.0f, 1.0f);
  return (static_cast<float>(kSdfOnEdge) - w * kSdfMaxOutlinePixels * kSdfValuePerPixel) / 255.0f;
}

// The outline's thickness in screen pixels when drawn at fontSize pixels per em.
constexpr float SdfOutlinePixels(float outlineWidth, float fontSize) {
  return std::clamp(outlineWidth, 0.0f, 1.0f) * kSdfMaxOutlinePixels * fontSize / kSdfBasePixelSize;
}

// Change of the normalised sample across one screen pixel at fontSize pixels per em.
constexpr float SdfEdgeSoftness(float fontSize) {
  return fontSize > 0.0f ? kSdfValuePerPixel / 255.0f * kSdfBasePixelSize / fontSize : 1.0f;
}

}  // namespace tf
