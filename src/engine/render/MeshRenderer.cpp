/*
 * Draws the mesh of the MeshFilter on the same object, looked up afresh on each call, so a swapped
 * mesh reaches the bounds, the colour draws and the shadow draws without any notification.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/data/TypeBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/SceneObject.h"

namespace tf {

const Mesh* MeshRenderer::mesh() const {
  const MeshFilter* filter = object().GetComponent<MeshFilter>();
  return filter ? filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  const Mesh* m = mesh();
  if (!m) return Renderer::bounds();
  return m->bounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::Render(RenderDevice& device) const {
  const Mesh* m = mesh();
  if (!m || m->vertexCount() == 0) return;
  const Mat4 model = transform().localToWorldMatrix();
  // Each material that is not null draws the whole mesh again: two materials make two DrawMesh
  // calls, and an empty list draws nothing.
  for (const auto& material : sharedMaterials)
    if (material) device.DrawMesh(*m, *material, model);
}

void MeshRenderer::RenderShadow(RenderDevice& device) const {
  const Mesh* m = mesh();
  if (!m || m->vertexCount() == 0) return;
  // One draw however many materials there are, even none.
  device.DrawShadowCaster(*m, transform().localToWorldMatrix());
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& b) {
  b.Field("sharedMaterials", &MeshRenderer::sharedMaterials)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

}  // namespace tf
