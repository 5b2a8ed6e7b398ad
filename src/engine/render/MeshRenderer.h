#pragma once
// MeshRenderer: draws the mesh of the object's MeshFilter with each of its materials.
#include "engine/render/Renderer.h"

namespace tf {

class MeshRenderer : public Renderer {
 public:
  // The mesh drawn: the object's MeshFilter's, or null.
  const Mesh* mesh() const;
  Bounds bounds() const override;
  void Render(RenderDevice& device) const override;
  void RenderShadow(RenderDevice& device) const override;

  static void Describe(TypeBuilder<MeshRenderer>& b);
};

}  // namespace tf
