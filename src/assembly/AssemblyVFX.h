#pragma once
// AssemblyVFX: the assembly stage's effects. A burst of particles at each point where a part
// has just been attached, a highlight pulse on a material through two named properties (a
// colour and a strength), and a blend of a material's main colour towards targetMainColor.
//
// The animate operations write to one "current" material, targetMat; the group wave and the
// attach animation point it at the material they drive before calling them. The component
// keeps no list of what it spawns: each particle instance is destroyed by its own routine once
// it has stopped playing (a looping template therefore stays).
//
// Sections: scene data; run-time state; operations; routines.
#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Routine.h"
#include "core/Vec.h"
#include "engine/data/TemplateRef.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderPropertyId.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"

namespace tf {

class AssemblyVFX : public Component {
 public:
  // --- Scene data, in order ---
  TemplateRef attachPartctls;             // particle-system template, one per attach point
  std::shared_ptr<Shader> backgroundVFX;  // kept for the scene's sake; nothing reads it
  Color targetMainColor = colors::white;  // what AnimateMaterialMainColor blends towards
  std::vector<Color> highlightColors;     // 0: attach move and pulse; 1: attach wobble
  std::string highlightColorName = "_HighlightColor";  // colour property of the highlight
  std::string highlightPropName = "_Highlight";        // float property of its strength

  // --- Run-time state ---
  // The material the animate operations write to.
  std::shared_ptr<Material> targetMat;
  // The colour AnimateMaterialMainColor blends from.
  Color savedColor = colors::white;

  static void Describe(TypeBuilder<AssemblyVFX>& b);

  // --- Operations ---
  // Makes material the current one.
  void Initialize(std::shared_ptr<Material> material);
  // Bursts of particles at the world points, one after another, and a highlight pulse on the
  // current material.
  void PlayAttachVFX(const std::vector<Vec3>& positions);
  // Highlight colour highlightColors[colorIdx] and strength `time` on the current material.
  void AnimateMaterial(int32_t colorIdx, float time);
  // The current material's main colour: savedColor at 0 (and below), targetMainColor at 1
  // (and above), blended in between.
  void AnimateMaterialMainColor(float time);

 private:
  // --- Routines ---
  Routine PlayAttachParticles(std::vector<Vec3> positions);
  Routine PlayAttachMatAnim(std::shared_ptr<Material> material);
  Routine DestroyParticles(Ref<ParticleSystem> inst);

  // The highlight colour for index i, or false (with a logged error) when there is none.
  bool HighlightColor(int32_t i, Color& out) const;
  // Property ids of the two names, looked up again only when a name has changed.
  ShaderPropertyId ColorId();
  ShaderPropertyId StrengthId();

  std::string colorIdName_, strengthIdName_;
  ShaderPropertyId colorId_ = kInvalidPropertyId, strengthId_ = kInvalidPropertyId;
};

}  // namespace tf
