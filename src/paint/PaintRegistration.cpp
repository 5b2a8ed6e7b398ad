#include "paint/PaintRegistration.h"

#include "engine/data/RecordRef.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/ComponentType.h"
#include "paint/ColorsManager.h"
#include "paint/ModelPaintManager.h"
#include "paint/PaletteCell.h"
#include "paint/PanelPainting.h"
#include "paint/Settings.h"

namespace tf {

void RegisterPaintComponents() {
  ComponentRegistry& registry = ComponentRegistry::Get();
  registry.Register<ModelPaintManager>("ModelPaintManager");
  registry.Register<PanelPainting>("PanelPainting");
  registry.Register<ColorsManager>("ColorsManager");
  registry.Register<PaletteCell>("PaletteCell");
  RecordRegistry::Get().Register<Settings>("Settings");
}

}  // namespace tf
