#pragma once
// GameManager: plays the levels in order. For each level it starts the stages that the level's
// flags name, in the fixed order unpack, assembly, painting, then always the shop; before each
// stage it moves the view to that stage's virtual camera (SwitchCamera) and it goes on when the
// stage's completion event is raised. After the shop it starts the next level; after the last
// level it shows the no-levels pane.
//
// Sections: fields (scene data, then run-time state); operations; frame hooks; the camera
// switch; the completion handlers.
//
// A level whose record could never be played to its end (LevelCheck.h) is said when its turn
// comes, one error line per fault naming the record's file and the JSON path, and skipped.
//
// The camera switch: the stage camera is raised 5 above the camera on show. With a live-camera
// notifier on the camera the stage starts at once, or once the extension registered on the
// notifier (such as RotateTo) reports completion; without one the switch waits until the
// director shows the camera and has finished blending to it.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

#include "assembly/Fwd.h"
#include "core/Function.h"
#include "core/Routine.h"
#include "core/SceneEvent.h"
#include "core/Vec.h"
#include "engine/cameras/Fwd.h"
#include "engine/data/Enum.h"
#include "engine/data/RecordRef.h"
#include "engine/data/TemplateRef.h"
#include "engine/render/Fwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"
#include "flow/Fwd.h"
#include "levels/Fwd.h"
#include "paint/Fwd.h"
#include "shop/Fwd.h"
#include "unpack/Fwd.h"

namespace tf {

class GameManager : public Component {
 public:
  // --- Fields from scene data, in order ---
  std::vector<RecordRef<LevelData>> levels;  // in play order
  Ref<AssemblyManager> assemblyManager;
  Ref<ModelPaintManager> paintingManager;
  Ref<ToyShop> toyShop;
  RecordRef<Settings> settings;
  Vec3 unpackRootPos{0, 0, 0};  // world position of this object during unpacking
  Vec3 asmblRootPos{0, 0, 0};   // world position of this object during assembly
  Ref<VirtualCamera> unpackVC;
  Ref<VirtualCamera> asmblVC;
  Ref<VirtualCamera> paintVC;
  Ref<VirtualCamera> shelfVC;
  Ref<ToyPack> toyPack;
  std::shared_ptr<Material> blueprint;  // gets each level's blueprint as its main texture

  // --- Run-time state ---
  Ref<CameraDirector> brain;  // the director on the main camera, found on the first frame
  RecordRef<LevelData> currentLvl;
  int32_t lvlIdx = 0;  // the level in play; its start value comes from scene data
  std::shared_ptr<SocialController> social;

  // The unpacking stage of the level in play.
  int32_t frameIdx = 0;             // the frame in play, from 0
  std::vector<TemplateRef> frames;  // the level's frame templates
  Ref<ToyPartsFrame> frame;         // the frame instance in play

  static void Describe(TypeBuilder<GameManager>& b);

  // Where the flow is, for traces and tools.
  enum class FlowState {
    Idle,    // before the first level starts
    Switch,  // a camera switch is running
    Unpack,  // the stages in play
    Assemble,
    Paint,
    Shop,
    NoStages,  // the level names no stage
    Finished,  // no levels left
  };
  FlowState flowState() const { return state_; }
  // The state's name as traces write it ("Idle", "Switch", "Unpack", ...).
  static std::string_view FlowStateName(FlowState state);
  // Writes the state's name (test messages, logs).
  friend std::ostream& operator<<(std::ostream& out, FlowState state) {
    return out << FlowStateName(state);
  }

  // --- Operations ---
  // Starts the level at lvlIdx, first moving on to the next one when isNextLvl is set.
  void StartGame(bool isNextLvl);
  void StartDetach();
  void StartAssembly();
  void StartPainting();
  // The shop stage for the painted model.
  void StartPlacing(Ref<SceneObject> model);
  // Makes camera the live camera, then calls doneCallbak. Always started on this component.
  Routine SwitchCamera(Ref<VirtualCamera> camera, Function<void()> doneCallbak);
  // Hands the heap's free pages back once the frame that put a toy on its shelf has freed its
  // paint buffers.
  Routine ReturnMemoryAfterShelving();

  // --- Frame hooks ---
  void Awake() override;
  void Start() override;
  // Editing tool: fills an empty assemblyManager, toyPack and toyShop with the first of its
  // kind in the scene (inactive objects included), and reports as errors what keeps its
  // settings record or a level it lists from being played (LevelCheck.h), each with its file.
  void OnValidate() override;

 private:
  void StartSwitch(const Ref<VirtualCamera>& camera, Function<void()> doneCallbak);
  // The priority a switch raises its camera above: that of the camera on show, or of any
  // other camera the director could pick instead, whichever is higher.
  int PriorityToBeat(const VirtualCamera& camera) const;
  // Instances frames[frameIdx] under this object at its template's position, inactive, with
  // the frame-complete handler on its onComplete; false when it cannot be made.
  bool MakeFrame();
  void BringFrameOn();

  FlowState state_ = FlowState::Idle;

  void OnFrameComplete();
  void OnAssemblyComplete();
  void OnPaintingComplete();
  void OnShopFinished();

  // Listeners on the stage managers' completion events and on the frame in play; they go
  // with this component.
  std::vector<ScopedConnection> stageConnections_;
  ScopedConnection frameConnection_;
};

template <>
struct EnumNames<GameManager::FlowState> {
  using S = GameManager::FlowState;
  static constexpr EnumEntry<S> entries[] = {{S::Idle, "Idle"},         {S::Switch, "Switch"},
                                             {S::Unpack, "Unpack"},     {S::Assemble, "Assemble"},
                                             {S::Paint, "Paint"},       {S::Shop, "Shop"},
                                             {S::NoStages, "NoStages"}, {S::Finished, "Finished"}};
};

}  // namespace tf
