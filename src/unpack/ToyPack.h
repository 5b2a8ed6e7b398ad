#pragma once
// ToyPack: the box each level's toy arrives in. The level flow shows the pack and hands it the
// level's freshly made, still inactive frame with Initialize; the pack then plays its intro:
//   1. fly in from introPosOffset while turning from introRotOffset (overshooting)
//   2. wobble (speeds up per frame), then the animator opens the lid
//   3. hop an eighth of the way back towards introPosOffset while turning a little
//   4. tip over onto its side, Euler (0, 0, -90)
//   5. fly out to endPosOffset while the frame slides and grows out of it and is switched on
// and hides itself. The motion is computed per frame from the values below; the extra progress
// of phases 2 and 5 and the turns of phases 2, 3 and 5 are added per frame, so their totals
// depend on the frame rate, as the designers tuned them.
//
// The five "offsets" are absolute world positions, frame-local values and a world rotation.
#include "core/Quat.h"
#include "core/Routine.h"
#include "core/Vec.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"
#include "unpack/Fwd.h"

namespace tf {

class ToyPack : public Component {
 public:
  // --- Scene data, in order ---
  Ref<Animator> animator;               // the lid's opening; disabled until the end of the wobble
  Vec3 introPosOffset{0.0f};            // world start of the flight in, and where the hop leans to
  Vec3 endPosOffset{0.0f};              // world end of the flight out
  Vec3 framePosOffset{0.0f};            // frame-local position the frame slides out from
  Vec3 frameScaleOffset{0.0f};          // frame-local scale the frame grows from
  Quat introRotOffset = kQuatIdentity;  // world rotation the flight in turns from
  Ref<ToyPartsFrame> frame;             // the frame being unpacked, set by Initialize

  static void Describe(TypeBuilder<ToyPack>& b);

  // Takes the frame, keeps its object inactive and starts the intro (its first step runs in
  // this call). A missing frame is logged and nothing starts.
  void Initialize(Ref<ToyPartsFrame> frame);

  void Awake() override;
  void OnValidate() override;

 private:
  Routine PlayIntro();
};

}  // namespace tf
