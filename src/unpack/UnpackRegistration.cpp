/*
 * Enters the five unpack component classes in the shared component registry, each under its class
 * name as a string.
 */
#include "unpack/UnpackRegistration.h"

#include "engine/data/TypeBuilder.h"
#include "engine/scene/ComponentType.h"
#include "unpack/DroppablePart.h"
#include "unpack/ToyPack.h"
#include "unpack/ToyPartPinned.h"
#include "unpack/ToyPartsFrame.h"

namespace tf {

void RegisterUnpackComponents() {
  ComponentRegistry& registry = ComponentRegistry::Get();
  registry.Register<DroppablePart>("DroppablePart");
  // ToyPin's declaration arrives through one of the other unpack headers.
  registry.Register<ToyPin>("ToyPin");
  registry.Register<ToyPartPinned>("ToyPartPinned");
  registry.Register<ToyPartsFrame>("ToyPartsFrame");
  registry.Register<ToyPack>("ToyPack");
}

}  // namespace tf
