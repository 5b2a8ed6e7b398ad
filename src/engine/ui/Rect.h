#pragma once
// Rect: an axis-aligned rectangle given by its lower-left corner and its size (y up).
#include "core/Vec.h"
#include "engine/types/TypeDesc.h"

namespace tf {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included.
  bool Contains(Vec2 p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }

  friend bool operator==(const Rect&, const Rect&) = default;

  static void Describe(TypeBuilder<Rect>& b);
};

}  // namespace tf
