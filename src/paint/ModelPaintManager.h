#pragma once
// ModelPaintManager: runs the painting stage of a level. The level flow calls Initialize once
// the painting camera is live; the manager makes the level's paintable model and the player
// paints it. The win panel's Done button calls Done, which raises onComplete, and the flow then
// takes the painted model (GetModel) to the shop. There is one manager in the scene; it
// publishes itself in `self` when it is created so the panels reach it statically.
//
// The intro flight (AnimateBegining) carries the toy the assembly stage left under the main
// camera to the painting pose, swaps in the paintable model and shows the painting panel.
// Choosing and painting parts, the parts' paint materials, the drag rotation and the finish
// flight come with the painting stage.
#include "core/Quat.h"
#include "core/Routine.h"
#include "core/SceneEvent.h"
#include "core/Vec.h"
#include "engine/data/TypeDesc.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "flow/Fwd.h"

namespace tf {

class ModelPaintManager : public Component {
 public:
  // --- Fields (scene data) ---
  Vec3 modelPos{0, 0, 0};         // world position of the model during painting
  Vec3 modelPosDone{0, 0, 0};     // where it stands when painting is done; set by Initialize
  Quat modelRot = kQuatIdentity;  // world rotation of the model during painting
  SceneEvent<> onComplete;        // raised by Done

  // The one manager, set when it is created; empty once it is destroyed.
  static Ref<ModelPaintManager> self;

  static void Describe(TypeBuilder<ModelPaintManager>& b);

  // Starts the painting stage for a level: makes its paintable model at the painting pose,
  // hidden, and starts the intro flight.
  void Initialize(const LevelData& level);
  // Flies the first child of the main camera (the assembled toy) to modelPos / modelRot over a
  // second of game time and destroys it, then shows modelGo and, 0.1 s later, the painting
  // panel. Without a child under the camera the model is shown at once.
  Routine AnimateBegining();
  // The model of the current level (empty before the first Initialize).
  Ref<SceneObject> GetModel() const { return modelGo; }
  // Marks the stage complete and raises onComplete (the win panel's Done button).
  static void Done();
  // The painting panel's buttons. Each works on `self`; without a manager it does nothing.
  // Clears the paint of every part (reset). No part has a paint buffer yet, so there is
  // nothing to clear: it changes nothing.
  static void ResetPainting();
  // Leaves the chosen part (done in mode Back). No part can be chosen yet, so there is none to
  // leave: it changes nothing.
  static void Return();
  // Ends painting (done in mode Done). Without the finish flight and a win panel whose Done
  // button ends the stage, it ends the stage at once, as Done does.
  static void Complete();
  // Throws the model away (the win panel's Replay button). Placeholder until the painting
  // stage's parts and materials exist: it logs nothing and changes nothing yet.
  static void Restart();

  void Awake() override;

  // --- Run-time state ---
  Ref<SceneObject> modelGo;
  int currentPartId = -1;  // the chosen part, -1 for none
  bool isComplete = false;
};

}  // namespace tf
