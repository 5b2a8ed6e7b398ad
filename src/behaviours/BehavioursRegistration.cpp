/*
 * Registers both behaviours under the strings scene data uses, so changing a string breaks data
 * that names it.
 */
#include "behaviours/BehavioursRegistration.h"

#include "behaviours/DragRotate.h"
#include "behaviours/RotateTo.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/ComponentType.h"

namespace tf {

void RegisterBehavioursComponents() {
  ComponentRegistry::Get().Register<DragRotate>("DragRotate");
  ComponentRegistry::Get().Register<RotateTo>("RotateTo");
}

}  // namespace tf
