/*
 * Start settles the cell's palette and look once, and a click later sends the image's current tint
 * out through that palette. The marker belongs to the palette, so cells that share a palette move
 * the same one between them.
 */
#include "paint/PaletteCell.h"

#include "core/Log.h"
#include "engine/audio/Audio.h"
#include "engine/data/TypeBuilder.h"
#include "engine/random/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "paint/ColorsManager.h"

namespace tf {

void PaletteCell::Describe(TypeBuilder<PaletteCell>& b) {
  b.Field("colorsManager", &PaletteCell::colorsManager)
      .Field("imageCell", &PaletteCell::imageCell)
      .Field("Cells", &PaletteCell::Cells);
}

void PaletteCell::Start() {
  if (!colorsManager) colorsManager = scene().FindObjectOfType<ColorsManager>();
  // An empty list of looks leaves the cell as scene data made it.
  if (Cells.empty()) return;
  // The index stays inside the list only because the upper bound is left out: with three looks the
  // draw is 0, 1 or 2.
  const int look = Random::Range(0, static_cast<int>(Cells.size()));
  if (Image* image = imageCell.get()) image->sprite = Cells[static_cast<size_t>(look)];
  // Draws 0 to 3, so the turn about the local z axis is 0, 90, 180 or 270 degrees.
  const int quarterTurns = Random::Range(0, 4);
  transform().Rotate(Vec3(0.0f, 0.0f, 90.0f * static_cast<float>(quarterTurns)), Space::Self);
}

void PaletteCell::OnPointerClick(const PointerEventData&) {
  ColorsManager* palette = colorsManager.get();
  if (!palette) {
    Log::Error("PaletteCell: \"{0}\" has no palette to announce its colour to", name());
    return;
  }
  // A cell without an image still announces a pick, as white.
  const Image* image = imageCell.get();
  Audio::Cue("paint.colour");
  palette->onColorPicked.Invoke(image ? image->color : colors::white);
  if (Transform* shadow = palette->CellShadow.get()) {
    shadow->SetParent(&transform(), true);
    shadow->SetPosition(transform().position());
  }
}

}  // namespace tf
