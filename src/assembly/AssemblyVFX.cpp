/*
 * Plays the effects of an attached part and drives the highlight and main colour of one material.
 * PlayAttachVFX starts two independent routines, one for the particle bursts and one for the
 * highlight pulse, while the animate operations write to targetMat at once. Initialize has to
 * supply that material first: without it the material operations log an error and write nothing,
 * though the bursts still play. Both highlight paths share the colour lookup and the cached
 * property ids.
 */
#include "assembly/AssemblyVFX.h"

#include "core/Log.h"
#include "core/Mathf.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

namespace tf {

namespace {
// The bursts start one after another, this many seconds (plus a frame) apart.
constexpr double kBurstSpacing = 0.1;
}  // namespace

void AssemblyVFX::Describe(TypeBuilder<AssemblyVFX>& b) {
  b.Field("attachPartctls", &AssemblyVFX::attachPartctls)
      .Field("backgroundVFX", &AssemblyVFX::backgroundVFX)
      .Field("targetMainColor", &AssemblyVFX::targetMainColor)
      .Field("highlightColors", &AssemblyVFX::highlightColors)
      .Field("highlightColorName", &AssemblyVFX::highlightColorName)
      .Field("highlightPropName", &AssemblyVFX::highlightPropName);
}

// --- Operations ---

void AssemblyVFX::Initialize(std::shared_ptr<Material> material) {
  targetMat = std::move(material);
}

void AssemblyVFX::PlayAttachVFX(const std::vector<Vec3>& positions) {
  StartRoutine(PlayAttachParticles(positions));
  // The routine gets its own shared pointer, so a later Initialize neither redirects nor ends a
  // pulse already running.
  StartRoutine(PlayAttachMatAnim(targetMat));
}

void AssemblyVFX::AnimateMaterial(int32_t colorIdx, float time) {
  if (!targetMat) {
    Log::Error("AssemblyVFX: no target material (AnimateMaterial)");
    return;
  }
  Color highlight;
  // A bad index leaves the material untouched: neither colour nor strength is written.
  if (!HighlightColor(colorIdx, highlight)) return;
  targetMat->SetColor(ColorId(), highlight);
  targetMat->SetFloat(StrengthId(), time);
}

void AssemblyVFX::AnimateMaterialMainColor(float time) {
  if (!targetMat) {
    Log::Error("AssemblyVFX: no target material (AnimateMaterialMainColor)");
    return;
  }
  // The clamp keeps the blend from overshooting. With a channel saved at 0.2 and a target of 1.0,
  // a time of 0.5 gives 0.6, and 1.5 still gives 1.0.
  targetMat->SetColor(savedColor + (targetMainColor - savedColor) * Clamp01(time));
}

bool AssemblyVFX::HighlightColor(int32_t i, Color& out) const {
  if (i < 0 || static_cast<size_t>(i) >= highlightColors.size()) {
    Log::Error("AssemblyVFX \"{0}\": highlightColors has no entry {1}", name(), i);
    return false;
  }
  out = highlightColors[static_cast<size_t>(i)];
  return true;
}

ShaderPropertyId AssemblyVFX::ColorId() {
  // The name is cached beside the id because highlightColorName is public and can change between
  // calls; comparing the two is what notices it.
  if (colorId_ == kInvalidPropertyId || colorIdName_ != highlightColorName) {
    colorIdName_ = highlightColorName;
    colorId_ = PropertyToID(colorIdName_);
  }
  return colorId_;
}

ShaderPropertyId AssemblyVFX::StrengthId() {
  if (strengthId_ == kInvalidPropertyId || strengthIdName_ != highlightPropName) {
    strengthIdName_ = highlightPropName;
    strengthId_ = PropertyToID(strengthIdName_);
  }
  return strengthId_;
}

// --- Routines ---

Routine AssemblyVFX::PlayAttachParticles(std::vector<Vec3> positions) {
  SceneObject* original = attachPartctls.get();
  // An empty list of points needs no template, so it passes without an error and the loops below
  // do nothing.
  if (!original && !positions.empty()) {
    Log::Error("AssemblyVFX \"{0}\": no attach particle template (PlayAttachVFX)", name());
    co_return;
  }
  // Every instance exists from the start; they begin playing one after another.
  std::vector<Ref<ParticleSystem>> prtclInsts;
  prtclInsts.reserve(positions.size());
  for (const Vec3& position : positions) {
    SceneObject* inst = scene().Instantiate(*original);
    inst->transform().SetPosition(position);
    ParticleSystem* ps = inst->GetComponent<ParticleSystem>();
    if (!ps) {
      Log::Error("AssemblyVFX: attach particle template \"{0}\" has no ParticleSystem",
                 original->name());
      scene().Destroy(inst);
    }
    // A null entry is kept for an instance without a particle system; the play loop skips it but
    // still waits its turn.
    prtclInsts.push_back(ps);
  }
  for (size_t counter = 0; counter < prtclInsts.size(); ++counter) {
    if (ParticleSystem* ps = prtclInsts[counter].get()) {
      ps->Play();
      StartRoutine(DestroyParticles(ps));
    }
    co_await WaitSeconds(kBurstSpacing);
    co_await WaitNextFrame();
  }
}

Routine AssemblyVFX::PlayAttachMatAnim(std::shared_ptr<Material> material) {
  if (!material) {
    Log::Error("AssemblyVFX: no target material (PlayAttachVFX)");
    co_return;
  }
  Color highlight;
  if (!HighlightColor(0, highlight)) co_return;
  float time = 0.0f;
  material->SetColor(ColorId(), highlight);
  while (true) {
    time += Time::deltaTime();
    if (time >= 1.0f) co_return;
    // Maps time 0..1 to x in -1..1, so the strength is a parabola: 0.75 at time 0.25, its peak of
    // 1 at 0.5, and 0.75 again at 0.75.
    const float x = 2.0f * time - 1.0f;
    material->SetFloat(StrengthId(), 1.0f - x * x);
    co_await WaitNextFrame();
  }
}

Routine AssemblyVFX::DestroyParticles(Ref<ParticleSystem> inst) {
  // The reference is tested before isPlaying and again after the wait, since the instance may be
  // destroyed by something else in the meantime.
  co_await WaitWhile([inst] { return inst && inst->isPlaying(); });
  if (inst) scene().Destroy(&inst->object());
}

}  // namespace tf
