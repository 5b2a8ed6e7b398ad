#pragma once
// Graphic: the base of everything a canvas draws (images, raw images, text labels). A graphic
// needs a RectTransform on its object and a Canvas on it or an ancestor; its rectangle is what
// it covers, for drawing and for pointer hit-testing.
#include <memory>

#include "core/Color.h"
#include "engine/render/Fwd.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Component.h"
#include "engine/types/TypeDesc.h"
#include "engine/ui/Fwd.h"

namespace tf {

class Graphic : public Component {
 public:
  ~Graphic() override;

  Color color = colors::white;
  // Drawn with this material when set, else the UI's default material. Shared, never copied:
  // properties set on it are what the graphic draws with.
  std::shared_ptr<Material> material;
  // Whether the pointer hit-test sees this graphic (and so whether it catches pointer events).
  bool raycastTarget = true;

  // A multiplier set by a Button's colour transition; white when nothing tints the graphic.
  Color tint = colors::white;

  // color.a times the alpha of the canvas groups above it.
  float EffectiveAlpha() const;
  // color * tint, with the alpha of the canvas groups multiplied in.
  Color EffectiveColor() const;

  // Tell the UI registry, whose frame lists keep the enabled graphics.
  void OnEnable() override;
  void OnDisable() override;

  RectTransform* rectTransform() const;
  // The nearest canvas on this object or an ancestor, or null.
  Canvas* canvas() const;

 protected:
  // Only the drawn kinds (Image, RawImage, Text) are graphics; the UI lists know each by type.
  Graphic() = default;
};

// The fields every graphic shares, for the Describe of each graphic type.
template <typename T>
void DescribeGraphic(TypeBuilder<T>& b) {
  b.Field("color", &Graphic::color)
      .Field("material", &Graphic::material)
      .Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace tf
