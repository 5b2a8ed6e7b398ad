#pragma once
// Image: a graphic that draws a sprite (or plain colour) tinted by its colour. RawImage: a
// graphic that draws a texture through a chosen part of it (uvRect), usually with a material of
// its own whose properties game code sets.
#include <memory>

#include "engine/render/Fwd.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace tf {

class Image final : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  bool preserveAspect = false;

  static void Describe(TypeBuilder<Image>& b);
};

class RawImage final : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  static void Describe(TypeBuilder<RawImage>& b);
};

}  // namespace tf
