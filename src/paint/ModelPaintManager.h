#pragma once
// ModelPaintManager: runs the painting stage of a level. The level flow calls Initialize once
// the painting camera is live; the manager makes the level's paintable model, gives each of its
// paintable parts an output material (the part with its paint) and a generator material (writes
// strokes into the part's paint buffer through the scene's feedback generator), and adds a drag
// rotation to the model. The win panel's Done button calls Done, which raises onComplete, and
// the flow then takes the painted model (GetModel) to the shop. There is one manager in the
// scene; it publishes itself in `self` when it is created so the panels reach it statically.
//
// Every frame (the per-frame step):
//   no part chosen  a held pointer whose ray from the main camera reaches one of the model's
//                   parts chooses it: the generator is wired to it, its close-up camera is
//                   raised by 100 and taken off the model, the part moves to the layer
//                   "Painting", the done button reads "Back" and the model may pitch. The
//                   model's drag sphere stands in front of the parts and steps aside after a
//                   still hold of 0.3 s, so choosing takes a long press.
//   part chosen     a held pointer on the part (ray on "Painting" only) counts tapTime; once it
//                   passes tapTimeTreshold (and the model is not being turned) the press
//                   paints: the drag rotation is locked and a segment goes to the generator
//                   each time the pointer's texture coordinate has moved more than
//                   lengthTreshold from the last sent point. Each press's stroke starts where
//                   it first paints, with a dot there, so two dabs are never joined by a line.
//                   Releasing frees the drag rotation, stops the paint effect and zeroes
//                   tapTime.
//
// The intro flight (AnimateBegining) carries the toy the assembly stage left under the main
// camera to the painting pose, swaps in the paintable model and shows the painting panel; the
// finish (Finish) flies the model to its done position while the painting camera moves to its
// done pose, spins the model until Done, and then disables the manager.
//
// Replay from the win panel throws the painted model away (Restart) and paints the same toy
// again (PaintAgain): the manager keeps the level of its last Initialize and the painting
// camera's pose from before the finish moved it, puts the camera back and starts the painting
// stage afresh with a new model.
//
// Sections of the source: set-up; the per-frame step; the panels' operations; routines.
#include <memory>
#include <optional>
#include <vector>

#include "behaviours/Fwd.h"
#include "core/Color.h"
#include "core/Quat.h"
#include "core/Routine.h"
#include "core/SceneEvent.h"
#include "core/Vec.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/data/TemplateRef.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"
#include "levels/Fwd.h"
#include "paint/Fwd.h"

namespace tf {

class ModelPaintManager : public Component {
 public:
  // One paintable part of the model with the two materials the manager made for it.
  struct PaintableRef {
    Ref<PaintablePart> part;
    std::shared_ptr<Material> genMat;  // writes strokes into the part's buffer
    std::shared_ptr<Material> outMat;  // the part's look: base colour, paint, brush marker
  };

  // --- Fields, in scene-data order ---
  std::shared_ptr<Shader> paintSDFGenShader;  // every generator material is made from it
  std::shared_ptr<Shader> texPaintShader;     // every output material is made from it
  Ref<SDFBuffersManager> sDFBuffersManager;
  Ref<VirtualCamera> paintCamera;            // moved to its done pose by the finish
  std::shared_ptr<Material> colorIndicator;  // shows the current paint colour
  Color defaultColor = colors::white;        // the unpainted colour of every part
  Color paintColor = colors::white;          // the current paint colour
  Ref<ColorsManager> colorsManager;
  TemplateRef paintEffect;              // particle template; an instance follows the brush
  Vec3 paintCameraDonePosOffset{0.0f};  // world position of the camera when done
  Quat paintCameraDoneRotOffset = kQuatIdentity;  // world rotation of the camera when done
  float lengthTreshold = 0.01f;   // texture units the pointer moves before a segment is sent
  float tapTimeTreshold = 0.15f;  // seconds on the part before a press paints
  // Editing aid: setting it in the editing tool clears it and resets the part choice.
  bool resetChoice = false;
  Vec3 modelPos{0, 0, 0};         // world position of the model during painting
  Vec3 modelPosDone{0, 0, 0};     // where it stands when painting is done; set by Initialize
  Quat modelRot = kQuatIdentity;  // world rotation of the model during painting
  SceneEvent<> onComplete;        // raised by Done

  // The one manager, set when it is created; empty once it is destroyed.
  static Ref<ModelPaintManager> self;

  static void Describe(TypeBuilder<ModelPaintManager>& b);

  // Starts the painting stage for a level: makes its paintable model at the painting pose,
  // hidden, with its parts' materials and a drag rotation, and starts the intro flight.
  void Initialize(const LevelData& level);
  // Flies the first child of the main camera (the assembled toy) to modelPos / modelRot over a
  // second of game time and destroys it, then shows modelGo and, 0.1 s later, the painting
  // panel. Without a child under the camera the model is shown at once.
  Routine AnimateBegining();
  // Flies the model to modelPosDone and the painting camera to its done pose (0.5 s), then
  // spins the model by 0.1 degrees a frame until isComplete, and disables the manager.
  Routine Finish();
  // The model of the current level (empty before the first Initialize).
  Ref<SceneObject> GetModel() const { return modelGo; }

  // The panels' operations; each works on `self`, and without a model does nothing.
  // Leaves the chosen part (done in mode Back): the model turns back to its first rotation.
  static void Return();
  // Ends painting (done in mode Done): starts the model's turn back and the finish.
  static void Complete();
  // Marks the stage complete and raises onComplete (the win panel's Done button).
  static void Done();
  // Clears the paint of every part; the chosen part stays chosen.
  static void ResetPainting();
  // Throws the model away (the win panel's replay button).
  static void Restart();
  // Paints the toy of the last Initialize again once Restart has thrown its model away: the
  // painting camera goes back to where it stood before the finish, and a fresh model comes in
  // as at the first painting (the painting panel 0.1 s after it). Refused, with a warning,
  // while the model is still in play or before any level was painted.
  static void PaintAgain();
  // Whether there is a model to hand to the shop: made and not thrown away.
  static bool HasModel();

  // The chosen part, or null.
  PaintablePart* currentPart() const;
  // The material a part shows its paint with, as every part of the model gets it for painting:
  // the output shader over the part's paint buffer, the unpainted colour, no brush. A toy put
  // back on display from a saved game is given the same, so it looks as it did when shelved.
  std::shared_ptr<Material> OutputMaterial(const PaintablePart& part) const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnValidate() override;

  // --- Run-time state ---
  Ref<VirtualCamera> viewport;  // the camera of the last chosen part
  Ref<SceneObject> modelGo;
  std::vector<PaintableRef> partRefs;
  Vec2 p1{0.0f};           // the last stroke point sent, texture coordinates
  Vec2 p2{0.0f};           // the texture coordinate under the pointer in the latest paint frame
  int currentPartId = -1;  // the chosen part, -1 for none
  int paintLayer = -1;     // the layer "Painting"
  float tapTime = 0.0f;    // seconds the pointer has been on the chosen part in this press
  bool isComplete = false;
  bool strokeStarted = false;  // the current press has painted

  // The paint effect instance made on the first frame (empty before).
  ParticleSystem* effect() const { return effect_.get(); }

 private:
  void InitParts(const std::vector<PaintablePart*>& parts);
  void Deinitialize();
  void ChoosePart();
  void PaintChosen();
  void SendSegment(const PaintableRef& ref, Vec2 from, Vec2 to);
  void ResetChoice();
  void ResetViewport();
  void EndPainting();
  void OnColorPicked(Color c);
  DragRotate* Drag() const;
  // `model` is still the one being painted: not thrown away and not replaced by a replay.
  bool IsCurrentModel(const Ref<SceneObject>& model) const;

  Ref<ParticleSystem> effect_;
  ScopedConnection colorPicked_;
  // The level of the last Initialize, kept for PaintAgain.
  std::shared_ptr<const LevelData> level_;
  // The painting camera's pose when painting last ended, before the finish moved it.
  struct CameraPose {
    Vec3 position{0.0f};
    Quat rotation = kQuatIdentity;
  };
  std::optional<CameraPose> paintCameraPose_;
};

}  // namespace tf
