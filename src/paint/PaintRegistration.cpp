/*
 * Makes the painting stage's components known to the component registry under fixed names, and
 * wraps the loader of the settings record so that a successful read also passes the record to
 * Settings::Init.
 */
#include "paint/PaintRegistration.h"

#include "engine/data/RecordRef.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/ComponentType.h"
#include "paint/ColorsManager.h"
#include "paint/ModelPaintManager.h"
#include "paint/PaintablePart.h"
#include "paint/PaletteCell.h"
#include "paint/PanelPainting.h"
#include "paint/SDFBuffersManager.h"
#include "paint/Settings.h"

namespace tf {

void RegisterPaintComponents() {
  ComponentRegistry& registry = ComponentRegistry::Get();
  registry.Register<ModelPaintManager>("ModelPaintManager");
  registry.Register<PanelPainting>("PanelPainting");
  registry.Register<ColorsManager>("ColorsManager");
  registry.Register<PaletteCell>("PaletteCell");
  registry.Register<PaintablePart>("PaintablePart");
  registry.Register<SDFBuffersManager>("SDFBuffersManager");

  // A settings record publishes itself as soon as it has been read.
  RecordType& settings = RecordRegistry::Get().Register<Settings>("Settings");
  // The capture copies the existing loader before the assignment replaces it; calling
  // settings.load from inside the lambda would make it call itself without end.
  settings.load = [read = settings.load](const Json& fields, LoadContext& ctx,
                                         const std::string& pointer) {
    std::shared_ptr<void> record = read(fields, ctx, pointer);
    // A null record is returned unpublished.
    if (record) Settings::Init(std::static_pointer_cast<const Settings>(record));
    return record;
  };
}

}  // namespace tf
