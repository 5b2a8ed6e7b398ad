#pragma once
// Reading paint back in render tests: a paint buffer texel holds (cover, red, green, blue) as
// bytes, and the test colours on screen are told apart by their largest channel.
#include <algorithm>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/Color.h"
#include "core/Vec.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace tf::test {

using Pixel = std::array<int, 4>;

inline int Channel(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A buffer texel painted in colour c: cover past the edge, the colour as given.
inline bool PaintedIn(const Pixel& t, Color c) {
  return t[0] > 128 && std::abs(t[1] - Channel(c.r)) <= 2 && std::abs(t[2] - Channel(c.g)) <= 2 &&
         std::abs(t[3] - Channel(c.b)) <= 2;
}

// The texel of a render texture at texture coordinate uv, read back from the device ({-1, ...}
// when it cannot be read).
inline Pixel ReadTexel(GlRenderDevice& device, RenderTexture& buffer, Vec2 uv) {
  const int x = std::clamp(static_cast<int>(uv.x * buffer.width()), 0, buffer.width() - 1);
  const int y = std::clamp(static_cast<int>(uv.y * buffer.height()), 0, buffer.height() - 1);
  device.SetRenderTarget(&buffer);
  std::vector<uint8_t> rgba;
  const bool read = device.ReadPixels(x, y, 1, 1, rgba);
  device.SetRenderTarget(nullptr);
  if (!read || rgba.size() < 4) return {-1, -1, -1, -1};
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// The texel of an in-memory texture (a shelved part's baked paint) at texture coordinate uv.
inline Pixel TextureTexel(const Texture2D& texture, Vec2 uv) {
  const int x = std::clamp(static_cast<int>(uv.x * texture.width()), 0, texture.width() - 1);
  const int y = std::clamp(static_cast<int>(uv.y * texture.height()), 0, texture.height() - 1);
  const uint8_t* p = &texture.pixels()[(static_cast<size_t>(y) * texture.width() + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Which of the test colours a lit screen pixel shows.
enum class Shows { Red, Green, Blue };
inline Shows Dominant(const Pixel& p) {
  if (p[0] > p[1] && p[0] > p[2]) return Shows::Red;
  return p[1] > p[2] ? Shows::Green : Shows::Blue;
}

}  // namespace tf::test
