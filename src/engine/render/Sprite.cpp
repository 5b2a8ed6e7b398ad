/*
 * Turns a texture and a pixel rectangle into a sprite, and that rectangle into texture
 * coordinates. The whole-texture overload measures the texture and passes on to the rectangle
 * overload, which clamps and fills in the fields.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace tf {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Vec2 pivot,
                                       float pixelsPerUnit) {
  SpriteRect r;
  if (texture)
    r = {0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return Create(std::move(texture), r, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, SpriteRect rect,
                                       Vec2 pivot, float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  // Without a texture there is nothing to clamp against, so the rectangle is kept as given.
  if (texture) {
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    // The corner is clamped before the size, whose limit depends on it: on a texture 100 wide, x
    // 80 with width 50 becomes width 20.
    rect.x = std::clamp(rect.x, 0.0f, w);
    rect.y = std::clamp(rect.y, 0.0f, h);
    rect.width = std::clamp(rect.width, 0.0f, w - rect.x);
    rect.height = std::clamp(rect.height, 0.0f, h - rect.y);
    s->name = texture->name;
  }
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit;
  return s;
}

Vec4 Sprite::uvRect() const {
  if (!texture) return Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  const float w = static_cast<float>(texture->width());
  const float h = static_cast<float>(texture->height());
  return Vec4{rect.x / w, rect.y / h, (rect.x + rect.width) / w, (rect.y + rect.height) / h};
}

}  // namespace tf
