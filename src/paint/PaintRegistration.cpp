#include "paint/PaintRegistration.h"

#include "engine/data/RecordRef.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/ComponentType.h"
#include "paint/ModelPaintManager.h"
#include "paint/Settings.h"

namespace tf {

void RegisterPaintComponents() {
  ComponentRegistry::Get().Register<ModelPaintManager>("ModelPaintManager");
  RecordRegistry::Get().Register<Settings>("Settings");
}

}  // namespace tf
