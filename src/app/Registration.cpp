#include "app/Registration.h"

#include "app/demo/DemoSpinner.h"
#include "engine/animation/Animator.h"
#include "engine/cameras/CameraServices.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderAssets.h"

namespace tf {

void RegisterAllComponents() {
  ComponentRegistry& registry = ComponentRegistry::Get();
  // Engine services.
  RegisterCameraTypes();
  RegisterPhysicsComponents(registry);
  RegisterMeshFilter(registry);
  RegisterAnimationComponents(registry);
  RegisterRenderAssetLoaders();
  // The demo scene.
  registry.Register<DemoSpinner>("DemoSpinner");
  // Each game folder adds the call that registers its types here, so every executable sees
  // the same set.
}

}  // namespace tf
