/*
 * Ties a component's enabled state to its scene's render lists and keeps two parallel material
 * lists, the assigned ones and the ones that belong to this renderer alone. A slot counts as owned
 * when both lists hold the same pointer there. The getters copy a slot that does not match, while
 * SetMaterial and SetMaterials fill both lists so that no copy follows. The base class itself
 * draws nothing.
 */
#include "engine/render/Renderer.h"

#include "engine/data/TypeBuilder.h"
#include "engine/render/RenderLists.h"

#include "engine/render/RenderDevice.h"
#include "engine/scene/SceneObject.h"

namespace tf {

Renderer::~Renderer() {
  Unlist();
}

void Renderer::OnEnable() {
  RenderLists::Of(scene()).Add(*this);
}

void Renderer::OnDisable() {
  Unlist();
}

void Renderer::Unlist() {
  // The index is -1 until the renderer is listed, so one that was never enabled can be destroyed
  // without asking for its scene.
  if (listIndex_ >= 0) RenderLists::Of(scene()).Remove(*this);
}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
  static const std::shared_ptr<Material> kNone;
  return sharedMaterials.empty() ? kNone : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (sharedMaterials.empty()) {
    sharedMaterials.push_back(std::move(m));
  } else {
    sharedMaterials.front() = std::move(m);
  }
}

std::shared_ptr<Material> Renderer::OwnAt(size_t i) {
  const std::shared_ptr<Material>& shared = sharedMaterials[i];
  if (!shared) return nullptr;
  if (own_.size() <= i) own_.resize(i + 1);
  if (own_[i] != shared) {
    // shared is a reference to the slot itself, so everything needed from the old material is read
    // before the copy is stored there.
    auto copy = std::make_shared<Material>(*shared);
    copy->name = shared->name + " (Instance)";
    own_[i] = copy;
    sharedMaterials[i] = copy;
  }
  return own_[i];
}

std::shared_ptr<Material> Renderer::material() {
  return sharedMaterials.empty() ? nullptr : OwnAt(0);
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  SetSharedMaterial(m);
  if (own_.empty()) own_.resize(1);
  own_[0] = std::move(m);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  std::vector<std::shared_ptr<Material>> out;
  out.reserve(sharedMaterials.size());
  for (size_t i = 0; i < sharedMaterials.size(); ++i)
    out.push_back(OwnAt(i));
  return out;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> ms) {
  sharedMaterials = ms;
  own_ = std::move(ms);
}

Bounds Renderer::bounds() const {
  return Bounds(transform().position(), Vec3{0.0f});
}

void Renderer::Render(RenderDevice&) const {}

void Renderer::RenderShadow(RenderDevice&) const {}

void Renderer::Describe(TypeBuilder<Renderer>& b) {
  b.Field("sharedMaterials", &Renderer::sharedMaterials)
      .Field("castShadows", &Renderer::castShadows)
      .Field("receiveShadows", &Renderer::receiveShadows);
}

}  // namespace tf
