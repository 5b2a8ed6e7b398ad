#pragma once
// PanelWin: the win panel shown when the player declares the painted toy done. It is shown and
// hidden through its scene object's active flag.
//
// Each time it is shown it plays its intro: after half a second its Replay and Done buttons
// slide in from their start offsets over a third of a second, then the stars fill one after
// another while the full-screen effect behind the panel runs its progress for a second. Done
// hides the panel and the effect and hands the painted toy to the level flow through the
// painting manager; with no toy to hand over (thrown away) it only warns and the panel stays.
// Replay throws the painted toy away, hides the panel, the effect and the money, and has the
// painting manager paint the same toy again; its painting Done brings the panel back.
#include "core/Routine.h"
#include "core/SceneEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"
#include "paint/ButtonRef.h"
#include "ui/Fwd.h"
#include "vfx/VFXFullscreen.h"

namespace tf {

class PanelWin : public Component {
 public:
  // --- Fields (scene data) ---
  ButtonRef replay;                   // the Replay button and its start offset
  ButtonRef done;                     // the Done button and its start offset
  Ref<StarsManager> stars;            // the panel's row of stars
  VFXFullscreen::ShaderBundle bgVFX;  // the full-screen effect behind the panel

  static void Describe(TypeBuilder<PanelWin>& b);

  // Hooks the buttons up: Replay paints the toy again, Done ends the stage.
  void Awake() override;
  void OnEnable() override;

 private:
  void OnDone();
  void OnReplay();
  Routine PlayIntro();

  ScopedConnection replayClicked_;
  ScopedConnection doneClicked_;
};

}  // namespace tf
