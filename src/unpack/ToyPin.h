#pragma once
// ToyPin: a pin stuck through a part of the toy. A tap disables its collider, plays the tap
// effect under the pointer and raises onDetach; the pin then flashes its outline ("_Progress")
// and its colour for 0.5 s, optionally wiggles, releases the particle instances riding at its
// two ends, and falls away (DroppablePart). Three seconds into the fall the released particle
// objects and the pin are destroyed together.
//
// The parts frame hands every pin its endsEffects, bounceColor and highlightColor before the
// pin's first frame, and drives Blink during its start-up sweep.
#include <string>
#include <vector>

#include "core/Color.h"
#include "engine/data/TemplateRef.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderPropertyId.h"
#include "unpack/DroppablePart.h"

namespace tf {

class ToyPin : public DroppablePart {
 public:
  // Particle-system templates; each is instanced at both ends of the pin.
  std::vector<TemplateRef> endsEffects;
  // The colour the pin flashes to when it blinks.
  Color bounceColor = colors::white;
  // The pin's outline colour ("_Color_Outline").
  Color highlightColor = colors::white;
  // Whether the pin wiggles while it detaches.
  bool wigleEnable = false;
  // Particle instances made for this pin and not yet released, in order: per template, the
  // one at the top end, then the one at the bottom end.
  std::vector<Ref<ParticleSystem>> endsEffectsInsts;
  // Objects of the released particle instances, destroyed together with the pin.
  std::vector<Ref<SceneObject>> toCleanUp;
  // The mesh renderer on the pin's object, taken when the pin is created.
  Ref<MeshRenderer> meshRenderer;
  // The pin's own main colour, read on its first frame.
  Color color = colors::white;
  // Progress of the detach animation: 0 to 1 at 2 per second.
  float time = 0.0f;

  ToyPin();

  static void Describe(TypeBuilder<ToyPin>& b);

  // Turns the pin a little about its right axis for wiggle position `time`.
  void Wigle(float time);
  // Sets the main colour for blink position `time`: own colour at 0 and from 1 on,
  // bounceColor at 0.5.
  void Blink(float time);
  // Sets the float property highlightPropName of the pin's material to `time`.
  void Highlight(float time, const std::string& highlightPropName);

  void Awake() override;
  // The tap.
  void OnMouseDown() override;

 protected:
  void Start() override;
  bool Detach() override;

 private:
  void AttachEnd(SceneObject& instance, Vec3 localPosition);
  void ReleaseEnds();
};

}  // namespace tf
