/*
 * Checks the palette when scene data is loaded and keeps the background's material informed of the
 * palette's rectangle. Awake makes the material private and then subscribes to size changes, each
 * of which writes the rectangle anew. The pointer handlers are empty on purpose, so that the
 * background absorbs input.
 */
#include "paint/ColorsManager.h"

#include "core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderPropertyId.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "paint/PaletteCell.h"

namespace tf {

void ColorsManager::Describe(TypeBuilder<ColorsManager>& b) {
  b.Field("Palette", &ColorsManager::Palette)
      .Field("CellShadow", &ColorsManager::CellShadow)
      .Field("image", &ColorsManager::image)
      .Field("onColorPicked", &ColorsManager::onColorPicked)
      // A palette with no colour leaves the brush on its first colour for good.
      .CheckWhole([](const ColorsManager& m, LoadContext& ctx, const std::string& p) {
        // Both faults are reported against the Palette field, and a null palette must return first
        // because the cell search goes through it.
        const SceneObject* palette = m.Palette.get();
        if (!palette) {
          return ctx.Fail(JsonChild(p, "Palette"),
                          "the palette is not set, so no colour can ever be picked");
        }
        if (palette->GetComponentsInChildren<PaletteCell>(true).empty()) {
          return ctx.Fail(JsonChild(p, "Palette"),
                          "the palette \"" + palette->name() +
                              "\" has no colour (no PaletteCell on it or below it)");
        }
        return true;
      });
}

void ColorsManager::Awake() {
  // Without the copy, writing "_Rect" would change every other image that shares the material. It
  // comes before the subscription, so the handler writes to the copy.
  if (RawImage* background = image.get(); background && background->material)
    background->material = Material::Copy(*background->material);
  if (auto* rt = GetComponent<RectTransform>()) {
    sizeChanged_ = rt->onSizeChanged.Connect([this] { OnRectTransformDimensionsChange(); });
  } else {
    Log::Warning("ColorsManager: \"{0}\" has no RectTransform; the background gets no _Rect",
                 name());
  }
}

void ColorsManager::OnEnable() {
  if (SceneObject* palette = Palette.get()) palette->SetActive(true);
}

void ColorsManager::OnRectTransformDimensionsChange() {
  // Static, so the property's name is looked up once and not at each resize.
  static const ShaderPropertyId kRect = PropertyToID("_Rect");
  const auto* rt = GetComponent<RectTransform>();
  RawImage* background = image.get();
  if (!rt || !background || !background->material) return;
  const Rect r = rt->rect();
  const Vec2 centre = r.center();
  // A rectangle 200 wide and 100 high with its lower left corner at (0, 0) gives (200, 100, 100,
  // 50).
  background->material->SetVector(kRect, Vec4(r.width, r.height, centre.x, centre.y));
}

// The background swallows the pointer: nothing is picked and nothing moves.
void ColorsManager::OnPointerDown(const PointerEventData&) {}
void ColorsManager::OnPointerUp(const PointerEventData&) {}
void ColorsManager::OnDrag(const PointerEventData&) {}

}  // namespace tf
