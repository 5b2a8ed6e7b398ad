/*
 * Enters OnBecomeLive in the shared component registry, under the name scene data uses for it.
 */
#include "behaviours/LiveCameraRegistration.h"

#include "behaviours/OnBecomeLive.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/ComponentType.h"

namespace tf {

void RegisterLiveCameraComponents() {
  ComponentRegistry::Get().Register<OnBecomeLive>("OnBecomeLive");
}

}  // namespace tf
