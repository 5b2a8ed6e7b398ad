/*
 * Fills the shared component registry in one pass: engine types first, then the demo's, then those
 * of the game folders.
 */
#include "app/Registration.h"

#include "app/demo/DemoSpinner.h"
#include "assembly/AssemblyRegistration.h"
#include "behaviours/BehavioursRegistration.h"
#include "behaviours/LiveCameraRegistration.h"
#include "engine/animation/Animator.h"
#include "engine/audio/SoundCues.h"
#include "engine/cameras/CameraServices.h"
#include "engine/data/TypeBuilder.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "flow/FlowRegistration.h"
#include "paint/PaintRegistration.h"
#include "shop/ShopRegistration.h"
#include "ui/UiRegistration.h"
#include "unpack/UnpackRegistration.h"
#include "vfx/VfxRegistration.h"

namespace tf {

// RunEditTool calls this before it has checked that the assets folder exists, so nothing
// registered here may depend on that folder.
void RegisterAllComponents() {
  // Held by reference, so the registrations below land in the shared registry and not in a local
  // copy.
  ComponentRegistry& registry = ComponentRegistry::Get();
  // Engine services.
  RegisterCameraTypes();
  RegisterPhysicsComponents(registry);
  RegisterRenderComponents(registry);
  RegisterUiToolkitComponents(registry);
  RegisterAnimationComponents(registry);
  // The string is the name data files use: renaming the class leaves them valid, changing the
  // string does not.
  registry.Register<SoundCues>("SoundCues");
  RegisterRenderAssetLoaders();
  // The demo scene.
  registry.Register<DemoSpinner>("DemoSpinner");
  // Each game folder adds the call that registers its types here, so every executable sees
  // the same set.
  RegisterLiveCameraComponents();
  RegisterBehavioursComponents();
  // The game's own UI types; the engine's came with RegisterUiToolkitComponents above.
  RegisterUiComponents();
  RegisterShopComponents();
  RegisterFlowComponents();
  RegisterUnpackComponents();
  RegisterAssemblyComponents();
  RegisterPaintComponents();
  RegisterVfxComponents();
}

}  // namespace tf
