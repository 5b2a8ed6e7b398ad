#include "assembly/AssemblyRegistration.h"

#include "assembly/AssemblyManager.h"
#include "assembly/ToyPartsAssembly.h"
#include "engine/data/RecordRef.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/ComponentType.h"

namespace tf {

void RegisterAssemblyComponents() {
  ComponentRegistry::Get().Register<AssemblyManager>("AssemblyManager");
  RecordRegistry::Get().Register<ToyPartsAssembly>("ToyPartsAssembly");
}

}  // namespace tf
