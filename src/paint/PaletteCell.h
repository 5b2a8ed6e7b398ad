#pragma once
// PaletteCell: one colour cell of the palette. Its image's tint is the colour it picks. On its
// first frame it takes a random look from Cells and a random quarter turn, kept for its life.
// A click (press and release on the cell) raises the palette's onColorPicked with the cell's
// colour and moves the palette's selection marker onto the cell.
#include <memory>
#include <vector>

#include "engine/render/Fwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"
#include "engine/ui/Fwd.h"
#include "engine/ui/PointerEvents.h"
#include "paint/Fwd.h"

namespace tf {

class PaletteCell : public Component, public IPointerClickHandler {
 public:
  // --- Fields (scene data) ---
  Ref<ColorsManager> colorsManager;  // filled on the first frame with the scene's first palette
  Ref<Image> imageCell;              // tint = the colour picked; sprite chosen on the first frame
  std::vector<std::shared_ptr<Sprite>> Cells;  // the looks the cell may take

  static void Describe(TypeBuilder<PaletteCell>& b);

  void Start() override;
  void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace tf
