#include "assembly/AssemblyManager.h"

#include "assembly/ToyPartsAssembly.h"
#include "engine/data/TypeBuilder.h"

namespace tf {

RecordRef<ToyPartsAssembly> AssemblyManager::assemblyData;

void AssemblyManager::Describe(TypeBuilder<AssemblyManager>& b) {
  b.Field("onComplete", &AssemblyManager::onComplete);
}

}  // namespace tf
