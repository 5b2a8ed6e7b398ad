/*
 * Writes one float to many materials and adds a sine-driven turn to a transform, keeping no state
 * between calls.
 */
#include "unpack/DetachLook.h"

#include <cmath>
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"

namespace tf {

void DetachHighlight(std::span<const Ref<MeshRenderer>> renderers, ShaderPropertyId id,
                     float value) {
  for (const Ref<MeshRenderer>& r : renderers) {
    if (!r) continue;
    if (std::shared_ptr<Material> m = r->material()) m->SetFloat(id, value);
  }
}

void DetachWiggle(Transform& t, float time, float rate) {
  // At time 0.5 and rate 1 the sine's argument is 1.57, giving about 1.7 degrees.
  const float angle = std::sin(time * 3.14f * rate) * 1.7f;
  t.Rotate(t.right(), angle, Space::Self);
}

}  // namespace tf
