#pragma once
// Sprite: a rectangle of a texture shown as an image, with the point it is placed by (its
// pivot) and how many texture pixels make one world unit.
#include <memory>
#include <string>

#include "core/Vec.h"
#include "engine/render/Texture2D.h"

namespace tf {

// A rectangle in texture pixels, from its bottom-left corner.
struct SpriteRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  friend bool operator==(const SpriteRect&, const SpriteRect&) = default;
};

struct Sprite {
  std::shared_ptr<Texture2D> texture;
  SpriteRect rect;
  Vec2 pivot{0.5f, 0.5f};  // normalised within rect: (0, 0) bottom-left, (1, 1) top-right
  float pixelsPerUnit = 100.0f;
  std::string name;
  // The file it was loaded from, relative to the assets folder; empty for sprites made in code.
  std::string assetPath;

  // A sprite over the whole texture (or the given rectangle, clamped to it).
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture,
                                        Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, SpriteRect rect,
                                        Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

  // Size in world units.
  Vec2 size() const {
    const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    return Vec2{rect.width, rect.height} / ppu;
  }
  // Texture coordinates of the rectangle's corners: (uMin, vMin, uMax, vMax).
  Vec4 uvRect() const;
};

}  // namespace tf
