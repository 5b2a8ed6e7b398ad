#pragma once
// Screenshots read back for picture tests: the PNG a run wrote, its pixels at screen points
// (origin bottom-left, as the UI places things), and the screen sizes tests run at.
#include <stb/stb_image.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Vec.h"
#include "engine/scene/Transform.h"

namespace tf {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // top row first
  // The pixel at screen point p (origin bottom-left).
  Color At(Vec2 p) const {
    const int x = std::clamp(static_cast<int>(p.x), 0, width - 1);
    const int y = std::clamp(height - 1 - static_cast<int>(p.y), 0, height - 1);
    const unsigned char* c = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f};
  }
};

inline bool LoadPicture(const std::string& path, Picture& picture) {
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4);
  if (!data) return false;
  picture.rgba.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 4);
  stbi_image_free(data);
  return true;
}

inline std::string Describe(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Where a UI object sits on screen: on the overlay canvas its world position is its pixel.
inline Vec2 ScreenOf(const Transform& t) {
  const Vec3 p = t.position();
  return {p.x, p.y};
}

struct ScreenSize {
  const char* name;
  Vec2 size;
  friend std::ostream& operator<<(std::ostream& os, const ScreenSize& s) {
    return os << s.size.x << "x" << s.size.y;
  }
};

}  // namespace tf
