/*
 * Enters the rendering component types in a registry under their scene data names; the mesh filter
 * goes through a registration function of its own, the others directly.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/FrameQuality.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace tf {

void RegisterRenderComponents(ComponentRegistry& registry) {
  RegisterMeshFilter(registry);
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<Light>("Light");
  registry.Register<ParticleSystem>("ParticleSystem");
  registry.Register<FrameQuality>("FrameQuality");
}

}  // namespace tf
