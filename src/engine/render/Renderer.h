#pragma once
// Renderer: the base of components that draw their object. It holds the object's materials;
// the first is the main one.
//
// sharedMaterial() is the material as assigned (often shared with other objects); material()
// is this renderer's own: on first access it replaces the shared one with a copy made for this
// renderer alone, and returns that copy from then on, so changing it never changes another
// object. A material assigned with SetMaterial counts as the renderer's own.
#include <memory>
#include <vector>

#include "core/Geometry.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"

namespace tf {

class Renderer : public Component {
 public:
  ~Renderer() override;

  // Scene data: the materials as assigned; entry 0 is the main one.
  std::vector<std::shared_ptr<Material>> sharedMaterials;
  // Whether it casts the key light's shadow and whether shadows fall on it. Both by default, so
  // toys, packs, parts, frames and shelves cast and everything receives; rooms' walls and
  // floors turn casting off (they would only widen the shadow map).
  bool castShadows = true;
  bool receiveShadows = true;

  // The main assigned material (an empty pointer when there is none); read it without copying
  // in per-frame code.
  const std::shared_ptr<Material>& sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> m);

  // This renderer's own main material (copied from the shared one on first access); null when
  // it has none.
  std::shared_ptr<Material> material();
  // Makes m the main material and this renderer's own (no copy is made).
  void SetMaterial(std::shared_ptr<Material> m);
  // Every material, each made this renderer's own as material() does.
  std::vector<std::shared_ptr<Material>> materials();
  void SetMaterials(std::vector<std::shared_ptr<Material>> ms);

  // World-space box of what it draws (empty box at the object's position when nothing).
  virtual Bounds bounds() const;

  // Called by the scene renderer for each enabled renderer on an active object in view.
  virtual void Render(RenderDevice& device) const;
  // Draws its shape into the key light's shadow map (DrawShadowCaster); nothing by default.
  virtual void RenderShadow(RenderDevice& device) const;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<Renderer>& b);

 private:
  friend class RenderLists;  // lists it in its scene while it is enabled
  std::shared_ptr<Material> OwnAt(size_t i);
  void Unlist();
  // The copies this renderer made or was given; a slot whose material was replaced from
  // outside no longer matches and is copied again on access. Never copied on instancing.
  std::vector<std::shared_ptr<Material>> own_;
  int listIndex_ = -1;
};

}  // namespace tf
