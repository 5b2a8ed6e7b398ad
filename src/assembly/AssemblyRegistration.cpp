/*
 * Ties the stage's component classes and its layout record to fixed text names, through two
 * separate registries.
 */
#include "assembly/AssemblyRegistration.h"

#include "assembly/AssemblyManager.h"
#include "assembly/AssemblyVFX.h"
#include "assembly/PartHints.h"
#include "assembly/ToyDropZone.h"
#include "assembly/ToyPart.h"
#include "assembly/ToyPartsAssembly.h"
#include "engine/data/RecordRef.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/ComponentType.h"

namespace tf {

void RegisterAssemblyComponents() {
  ComponentRegistry& registry = ComponentRegistry::Get();
  // Scene data refers to these types by the quoted strings, so renaming a class must leave its
  // string unchanged.
  registry.Register<AssemblyManager>("AssemblyManager");
  registry.Register<AssemblyVFX>("AssemblyVFX");
  registry.Register<ToyDropZone>("ToyDropZone");
  registry.Register<ToyPart>("ToyPart");
  registry.Register<PartHints>("PartHints");
  // The layout is a record that AssemblyManager holds through a RecordRef, not a Component, hence
  // the other registry.
  RecordRegistry::Get().Register<ToyPartsAssembly>("ToyPartsAssembly");
}

}  // namespace tf
