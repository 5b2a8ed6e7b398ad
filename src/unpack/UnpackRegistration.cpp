#include "unpack/UnpackRegistration.h"

#include "engine/scene/ComponentType.h"
#include "unpack/ToyPack.h"
#include "unpack/ToyPartsFrame.h"

namespace tf {

void RegisterUnpackComponents() {
  ComponentRegistry& registry = ComponentRegistry::Get();
  registry.Register<ToyPartsFrame>("ToyPartsFrame");
  registry.Register<ToyPack>("ToyPack");
}

}  // namespace tf
