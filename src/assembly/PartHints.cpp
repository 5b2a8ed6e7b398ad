#include "assembly/PartHints.h"

#include <cmath>

#include "assembly/AssemblyManager.h"
#include "assembly/ToyPart.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderPropertyId.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace tf {

namespace {
struct HintIds {
  ShaderPropertyId color = PropertyToID("_HighlightColor");
  ShaderPropertyId strength = PropertyToID("_Highlight");
};
const HintIds& Ids() {
  static const HintIds ids;
  return ids;
}
}  // namespace

void PartHints::Describe(TypeBuilder<PartHints>& b) {
  b.Field("manager", &PartHints::manager)
      .Field("glowColor", &PartHints::glowColor)
      .Field("glowLow", &PartHints::glowLow)
      .Field("glowHigh", &PartHints::glowHigh)
      .Field("pulseSpeed", &PartHints::pulseSpeed)
      .Field("refusedColor", &PartHints::refusedColor)
      .Field("refusedSeconds", &PartHints::refusedSeconds)
      .Field("shakeDegrees", &PartHints::shakeDegrees);
}

namespace {
// The mesh renderers of o and its active descendants, depth first, appended to out (what
// GetComponentsInChildren gives, without a new list per call).
void CollectRenderers(const SceneObject& o, std::vector<MeshRenderer*>& out) {
  if (!o.activeInHierarchy()) return;
  for (const auto& c : o.components())
    if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) out.push_back(r);
  for (int i = 0; i < o.transform().childCount(); ++i)
    CollectRenderers(o.transform().GetChild(i)->object(), out);
}
}  // namespace

void PartHints::Light(ToyPart& part, Color color, float strength) {
  renderers_.clear();
  CollectRenderers(part.object(), renderers_);
  for (MeshRenderer* r : renderers_) {
    const std::shared_ptr<Material> m = r->material();
    if (!m) continue;
    m->SetColor(Ids().color, color);
    m->SetFloat(Ids().strength, strength);
  }
}

void PartHints::Start() {
  StartRoutine(EveryFrame());
}

Routine PartHints::EveryFrame() {
  while (true) {
    co_await WaitEndOfFrame();
    Step();
  }
}

void PartHints::Step() {
  AssemblyManager* m = manager.get();
  if (!m || !m->enabled() || !enabled()) {
    seen_.clear();
    return;
  }
  const float dt = Time::deltaTime();
  time_ += dt;
  const int ignoreRaycast = Layers::NameToLayer("Ignore Raycast");

  const float pulse = 0.5f + 0.5f * std::sin(pulseSpeed * time_);
  next_.clear();
  const int32_t group = m->activeGroup;
  if (group >= 0 && group < static_cast<int32_t>(m->groupRoots.size())) {
    if (const Transform* root = m->groupRoots[static_cast<size_t>(group)].get()) {
      for (const Transform* child : root->children()) {
        ToyPart* part = child->object().GetComponent<ToyPart>();
        if (!part) continue;
        // A part is held while it is dragged (it is kept out of the pointer's way); let go
        // this frame and not taken, its drop was refused.
        const bool held = part->object().layer() == ignoreRaycast;
        for (const Seen& s : seen_) {
          if (s.part.get() == part && s.held && !held && !part->dropAccepted) {
            refused_ = part;
            refusedFor_ = 0.0f;
            lastSwing_ = 0.0f;
          }
        }
        next_.push_back({part, held});
        if (part == refused_.get()) continue;
        const bool fits = m->IsOpen(part->id);
        Light(*part, glowColor, fits ? glowLow + (glowHigh - glowLow) * pulse : 0.0f);
      }
    }
  }
  seen_.swap(next_);

  if (ToyPart* r = refused_.get()) {
    refusedFor_ += dt;
    const float k = refusedSeconds > 0.0f ? refusedFor_ / refusedSeconds : 1.0f;
    if (k >= 1.0f) {
      Light(*r, glowColor, 0.0f);
      refused_ = {};
      return;
    }
    Light(*r, refusedColor, 1.0f - k);
    // A shake about the world's up axis that dies away; the flight back puts the rotation
    // right at its end.
    const float swing = shakeDegrees * (1.0f - k) * std::sin(40.0f * refusedFor_);
    r->transform().Rotate(Vec3{0.0f, swing - lastSwing_, 0.0f}, Space::World);
    lastSwing_ = swing;
  }
}

}  // namespace tf
