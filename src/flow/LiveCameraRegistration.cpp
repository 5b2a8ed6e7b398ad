/*
 * Enters OnBecomeLive in the component registry; the string must match the name scene data uses.
 */
#include "flow/LiveCameraRegistration.h"

#include "engine/data/TypeBuilder.h"
#include "engine/scene/ComponentType.h"
#include "flow/OnBecomeLive.h"

namespace tf {

void RegisterLiveCameraComponents() {
  ComponentRegistry::Get().Register<OnBecomeLive>("OnBecomeLive");
}

}  // namespace tf
