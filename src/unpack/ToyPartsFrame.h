#pragma once
// ToyPartsFrame: the board of the unpacking stage, the root of a frame template. Its pinned
// parts (ToyPartPinned) and their pins (ToyPin) are its descendants.
//
// On its first frame (the toy pack switches it on near the end of its intro) it hands its pin
// settings to the pins, counts its parts, sweeps a blink over the pins, shows the tap effect
// (effect-panel element 0) and the full-screen effect with its own shader bundle, and decides
// whether the effect lights may switch. The chain from a tap to completion:
//   tap on a pin -> the pin detaches for 0.5 s and falls -> its part counts it out
//   -> the part's last pin out: the part raises onDetach -> the frame counts the part out,
//      plays its burst at the part and a full-screen wave centred on it (0.625 s)
//   -> the last part out: onComplete is raised once (the level flow's listener first, as it
//      was added before the frame's first frame), the effects are hidden and the frame is
//      destroyed at the end of that frame, with whatever is still attached to it.
//
// Sections: scene data; run-time state; operations; frame hooks; routines.
#include <vector>

#include "core/Color.h"
#include "core/Routine.h"
#include "core/SceneEvent.h"
#include "engine/data/TemplateRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"
#include "unpack/Fwd.h"
#include "unpack/ToyPartPinned.h"
#include "unpack/ToyPin.h"
#include "vfx/VFXFullscreen.h"

namespace tf {

class ToyPartsFrame : public Component {
 public:
  // --- Scene data, in order ---
  std::vector<Ref<ToyPartPinned>> parts;  // every pinned part below the frame
  std::vector<Ref<ToyPin>> pins;          // every pin below the frame; the blink order
  std::vector<TemplateRef> endsEffects;   // particle templates handed to every pin
  // The burst played where a part comes free. A particle-system template; on the first frame
  // it is replaced by the frame's own instance of it (a root object the frame owns).
  TemplateRef detachEffect;
  Color pinBounceColor = colors::white;      // every pin's bounceColor
  Color pinHighlightColor = colors::white;   // every pin's highlightColor
  VFXFullscreen::ShaderBundle shaderBundle;  // the full-screen wave of this frame
  bool vfxLightEnable = false;               // false blocks the effect lights
  bool wigleEnable = false;                  // copied to every pin by the editing tool
  float testT = 0.0f;                        // editing preview of the blink sweep, 0 to 2
  bool test = false;                         // editing tool: play the blink sweep
  bool refresh = false;                      // editing tool: copy wigleEnable to the pins
  SceneEvent<> onComplete;                   // raised once, when the last part has come free

  // --- Run-time state ---
  int partsNum = 0;  // parts not yet free

  static void Describe(TypeBuilder<ToyPartsFrame>& b);

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnValidate() override;

 private:
  // A part has counted out all its pins.
  void OnPartGone(Ref<ToyPartPinned> part);
  // The frame's own listener on onComplete: hides the effects and destroys the frame.
  void OnFrameComplete();
  Routine PlayDetachVFX();
  Routine BlinkPins();

  bool ownsDetachEffect_ = false;  // detachEffect names the frame's instance, not the template
  std::vector<ScopedConnection> partConnections_;  // listeners on the parts' onDetach
};

}  // namespace tf
