/*
 * Enters the effect components and the full-screen effect's two record types in their registries,
 * pairing each type with a name string.
 */
#include "vfx/VfxRegistration.h"

#include "engine/data/RecordRef.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/ComponentType.h"
#include "vfx/VFXElement.h"
#include "vfx/VFXFullscreen.h"
#include "vfx/VFXLight.h"
#include "vfx/VFXPanel.h"

namespace tf {

void RegisterVfxComponents() {
  ComponentRegistry& registry = ComponentRegistry::Get();
  registry.Register<VFXFullscreen>("VFXFullscreen");
  registry.Register<VFXPanel>("VFXPanel");
  registry.Register<VFXElement>("VFXElement");
  registry.Register<VFXLight>("VFXLight");
  // The next two are plain value structs, not Components, so they go to the record registry.
  RecordRegistry& records = RecordRegistry::Get();
  records.Register<VFXFullscreen::ShaderBundle>("VFXFullscreen.ShaderBundle");
  records.Register<VFXFullscreen::PropNamesSet>("VFXFullscreen.PropNamesSet");
}

}  // namespace tf
