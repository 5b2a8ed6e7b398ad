#pragma once
// ColorsManager: the colour palette shown while painting. It owns the event the palette's
// cells raise with the colour the player taps (onColorPicked; the painting manager listens),
// the selection marker that jumps onto the tapped cell (CellShadow) and the palette's
// background, whose material is told the palette's rectangle ("_Rect" = width, height,
// centre x, centre y in the palette's local space) whenever its size changes.
//
// Presses, drags and releases on the palette's background land here and do nothing: they pick
// no colour and move nothing. A cell must therefore not sit among this object's descendants,
// or the background would take the cell's presses; the cells live under Palette, which is the
// palette's visible content and is switched on whenever the palette is enabled.
#include <memory>

#include "core/Color.h"
#include "core/SceneEvent.h"
#include "engine/render/Fwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"
#include "engine/ui/Fwd.h"
#include "engine/ui/PointerEvents.h"

namespace tf {

class ColorsManager : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IDragHandler {
 public:
  // --- Fields (scene data) ---
  Ref<SceneObject> Palette;         // the palette's visible content, with the cells
  Ref<Transform> CellShadow;        // the selection marker, moved onto the tapped cell
  Ref<RawImage> image;              // the background; its material receives "_Rect"
  SceneEvent<Color> onColorPicked;  // raised with the colour of every tapped cell

  static void Describe(TypeBuilder<ColorsManager>& b);

  // Takes a copy of the background's material, so the palette's rectangle is its own, and
  // starts following the size of its rectangle.
  void Awake() override;
  void OnEnable() override;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

  // Sets "_Rect" on the background's material from the palette's rectangle as it is now.
  void OnRectTransformDimensionsChange();

 private:
  ScopedConnection sizeChanged_;
};

}  // namespace tf
