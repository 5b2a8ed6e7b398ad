#include "flow/GameManager.h"

#include <utility>
#ifdef __GLIBC__  // defined by any standard header
#include <malloc.h>
#endif

#include "assembly/AssemblyManager.h"
#include "assembly/ToyPartsAssembly.h"
#include "behaviours/IOnBecomeLiveExtention.h"
#include "core/Log.h"
#include "engine/cameras/CameraDirector.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/Sdk.h"
#include "flow/IntegrationManager.h"
#include "flow/LevelCheck.h"
#include "flow/SocialController.h"
#include "levels/LevelData.h"
#include "paint/ModelPaintManager.h"
#include "paint/Settings.h"
#include "shop/ToyShop.h"
#include "ui/GUIManager.h"
#include "unpack/ToyPack.h"
#include "unpack/ToyPartsFrame.h"

namespace tf {

namespace {
// A level's objects are gone by the time its shop closes. glibc keeps the memory they freed in
// its heap, scattered between what is still in use, and the resident size of the process creeps
// up level after level; malloc_trim hands the free pages back to the system. Other C libraries
// have no such call (and need none of this).
void ReturnFreedMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}
}  // namespace

namespace {
using Stage = LevelData::Stage;
// With the highest competing priority at 10, the new camera gets 15.
constexpr int kPriorityStep = 5;  // how far a switch raises its camera above the one on show
}  // namespace

void GameManager::Describe(TypeBuilder<GameManager>& b) {
  b.Field("levels", &GameManager::levels)
      .Field("assemblyManager", &GameManager::assemblyManager)
      .Field("paintingManager", &GameManager::paintingManager)
      .Field("toyShop", &GameManager::toyShop)
      .Field("settings", &GameManager::settings)
      .Field("unpackRootPos", &GameManager::unpackRootPos)
      .Field("asmblRootPos", &GameManager::asmblRootPos)
      .Field("unpackVC", &GameManager::unpackVC)
      .Field("asmblVC", &GameManager::asmblVC)
      .Field("paintVC", &GameManager::paintVC)
      .Field("shelfVC", &GameManager::shelfVC)
      .Field("toyPack", &GameManager::toyPack)
      .Field("blueprint", &GameManager::blueprint)
      .Field("lvlIdx", &GameManager::lvlIdx)
      .CheckWhole([](const GameManager& g, LoadContext& ctx, const std::string& p) {
        for (size_t i = 0; i < g.levels.size(); ++i) {
          if (!g.levels[i]) {
            return ctx.Fail(JsonChild(JsonChild(p, "levels"), i),
                            "the level entry is null (name a level record)");
          }
        }
        return true;
      });
}

std::string_view GameManager::FlowStateName(FlowState state) {
  return EnumToName(state);
}

// --- Frame hooks ---

void GameManager::Awake() {
  // The pack stays hidden until BringFrameOn activates it with a frame to show.
  if (toyPack) toyPack->object().SetActive(false);
  if (settings) Settings::Init(settings);
  social = std::make_shared<SocialController>();
  Sdk::Analytics().Initialize();
}

void GameManager::Start() {
  social->Initialize();
  // Assembly stays off until StartAssembly has given it the level's data.
  if (assemblyManager) assemblyManager->SetEnabled(false);
  brain = CameraDirector::Main();
  if (assemblyManager) {
    stageConnections_.push_back(
        assemblyManager->onComplete.Connect([this] { OnAssemblyComplete(); }));
  }
  if (paintingManager) {
    stageConnections_.push_back(
        paintingManager->onComplete.Connect([this] { OnPaintingComplete(); }));
  }
  if (toyShop)
    stageConnections_.push_back(toyShop->onFinished.Connect([this] { OnShopFinished(); }));
  // Comes last, so the completion listeners are connected before the first stage can finish.
  StartGame(false);
}

void GameManager::OnValidate() {
  if (!assemblyManager) assemblyManager = scene().FindObjectOfType<AssemblyManager>(true);
  if (!toyPack) toyPack = scene().FindObjectOfType<ToyPack>(true);
  if (!toyShop) toyShop = scene().FindObjectOfType<ToyShop>(true);
  // The records this scene plays with, checked as play will use them (the tool names each
  // fault, with the record's file).
  if (settings) {
    if (const std::string problem = settings->Problem(); !problem.empty())
      Log::Error("{}: {}", RecordPathOf(settings.get()), problem);
  }
  for (const RecordRef<LevelData>& level : levels) {
    if (!level) continue;
    for (const std::string& problem : LevelProblems(*level))
      Log::Error("{}", LevelProblemLine(*level, problem));
  }
}

// --- Operations ---

void GameManager::StartGame(bool isNextLvl) {
  if (isNextLvl) ++lvlIdx;
  if (lvlIdx < 0 || lvlIdx >= static_cast<int32_t>(levels.size())) {
    if (lvlIdx < 0) Log::Error("Level index {0} is not a level", lvlIdx);
    state_ = FlowState::Finished;
    GUIManager::ShowPaneNoLevels();
    return;
  }
  const RecordRef<LevelData> level = levels[static_cast<size_t>(lvlIdx)];
  if (!level) {
    Log::Error("Level {0} has no level record; it is skipped", lvlIdx + 1);
    StartGame(true);
    return;
  }
  // A level whose stages could never end is said (as the editing tool says it) and skipped.
  if (const std::vector<std::string> problems = LevelProblems(*level); !problems.empty()) {
    for (const std::string& problem : problems)
      Log::Error("{}; level {} is skipped", LevelProblemLine(*level, problem), lvlIdx + 1);
    StartGame(true);
    return;
  }
  for (const Ref<VirtualCamera>* vc : {&unpackVC, &asmblVC, &paintVC, &shelfVC})
    if (*vc) (*vc)->SetPriority(0);
  if (assemblyManager) assemblyManager->assemblyData = level->partsAssembly;
  if (blueprint) blueprint->SetMainTexture(level->blueprint);
  currentLvl = level;

  if (level->Has(Stage::Unpack)) {
    StartDetach();
  } else if (level->Has(Stage::Assemble)) {
    StartSwitch(asmblVC, [this] { StartAssembly(); });
  } else if (level->Has(Stage::Paint)) {
    StartSwitch(paintVC, [this] { StartPainting(); });
  } else {
    state_ = FlowState::NoStages;
    Log::Info("No stages defined");
  }
}

void GameManager::StartDetach() {
  frameIdx = 0;
  frames = currentLvl->frames;
  transform().SetPosition(unpackRootPos);
  // The first frame is made before the camera moves, so it is ready when the callback brings it
  // on. If it cannot be made, no switch starts.
  if (!MakeFrame()) return;
  StartSwitch(unpackVC, [this] { BringFrameOn(); });
}

bool GameManager::MakeFrame() {
  const size_t idx = static_cast<size_t>(frameIdx);
  SceneObject* original = idx < frames.size() ? frames[idx].get() : nullptr;
  ToyPartsFrame* made = nullptr;
  if (original && original->GetComponent<ToyPartsFrame>()) {
    // The template's position becomes the copy's local position, so the frame sits at that offset
    // from this object, wherever unpackRootPos has put it.
    const Vec3 pos = original->transform().position();
    SceneObject* copy = scene().Instantiate(*original);
    copy->transform().SetParent(&transform());
    copy->transform().SetLocalPosition(pos);
    copy->SetActive(false);
    made = copy->GetComponent<ToyPartsFrame>();
  }
  if (!made) {
    Log::Error("Level {0}: frame {1} is not a parts frame template", lvlIdx, frameIdx);
    return false;
  }
  frame = made;
  // Replacing the connection drops the listener on the frame before, which is on its way out.
  frameConnection_ = frame->onComplete.Connect([this] { OnFrameComplete(); });
  return true;
}

// Runs as the switch callback for the first frame, and directly from OnFrameComplete for later
// ones, since the unpacking camera has already been switched to.
void GameManager::BringFrameOn() {
  if (!toyPack) {
    Log::Error("GameManager: no toy pack to bring the frame on");
    return;
  }
  state_ = FlowState::Unpack;
  toyPack->object().SetActive(true);
  toyPack->Initialize(frame);
}

void GameManager::StartAssembly() {
  state_ = FlowState::Assemble;
  transform().SetPosition(asmblRootPos);
  if (!assemblyManager) {
    Log::Error("GameManager: no assembly manager (StartAssembly)");
    return;
  }
  assemblyManager->assemblyData = currentLvl->partsAssembly;
  assemblyManager->SetEnabled(true);
}

void GameManager::StartPainting() {
  state_ = FlowState::Paint;
  // Turned off here so that assembly does not keep running beneath the painting stage.
  if (assemblyManager) assemblyManager->SetEnabled(false);
  if (!paintingManager) {
    Log::Error("GameManager: no painting manager (StartPainting)");
    return;
  }
  paintingManager->Initialize(*currentLvl);
}

void GameManager::StartPlacing(Ref<SceneObject> model) {
  StartSwitch(shelfVC, [this, model] {
    state_ = FlowState::Shop;
    if (!toyShop) {
      Log::Error("GameManager: no toy shop (StartPlacing)");
      return;
    }
    toyShop->SetEnabled(true);
    toyShop->AddModel(model, currentLvl->moneyAdd, currentLvl->incomePerSec);
    StartRoutine(ReturnMemoryAfterShelving());
  });
}

Routine GameManager::ReturnMemoryAfterShelving() {
  // The toy's paint buffers (its parts' paint components) go at the end of the frame that
  // shelved it: a megabyte or more freed in the middle of the heap, which the shop stage, where
  // the player stays, would otherwise keep resident until it closes.
  co_await WaitNextFrame();
  ReturnFreedMemory();
}

// --- The camera switch ---

void GameManager::StartSwitch(const Ref<VirtualCamera>& camera, Function<void()> doneCallbak) {
  state_ = FlowState::Switch;
  StartRoutine(SwitchCamera(camera, std::move(doneCallbak)));
}

// Starts from the active camera's priority and raises it to any higher one among the other active
// cameras: 5 on show and 20 elsewhere gives 20, so the switch sets 25. The found flag lets a
// negative priority count: if the only candidate is at -3, the result is -3, not 0. With no
// candidates it is 0.
int GameManager::PriorityToBeat(const VirtualCamera& camera) const {
  bool found = false;
  int best = 0;
  if (brain) {
    if (const VirtualCamera* active = brain->ActiveVirtualCamera()) {
      best = active->Priority;
      found = true;
    }
  }
  // A camera just dropped (the shelf camera at the end of a level) may still be the one on
  // show; the new camera must also outrank whatever the director would pick instead.
  for (const VirtualCamera* other : VirtualCamera::AllActive(scene())) {
    if (other == &camera) continue;
    if (!found || other->Priority > best) best = other->Priority;
    found = true;
  }
  return best;
}

Routine GameManager::SwitchCamera(Ref<VirtualCamera> camera, Function<void()> doneCallbak) {
  if (!camera) {
    Log::Error("GameManager: the stage has no virtual camera; it starts without a switch");
    doneCallbak();
    co_return;
  }
  Ref<IOnBecomeLiveExtention> notifier = camera->GetComponent<IOnBecomeLiveExtention>();
  if (notifier) {
    camera->SetPriority(PriorityToBeat(*camera) + kPriorityStep);
    if (!notifier->HasExtention()) {
      doneCallbak();
      co_return;
    }
    co_await WaitUntil([notifier] { return !notifier || notifier->IsExtentionsComplete(); });
    doneCallbak();
    co_return;
  }

  Log::Warning("OnBecomeLivenot found; fallback");
  co_await WaitFixedStep();
  co_await WaitEndOfFrame();
  if (camera) camera->SetPriority(PriorityToBeat(*camera) + kPriorityStep);
  if (!brain) brain = CameraDirector::Main();
  // Without a director nothing can show the camera, so there is nothing to wait for.
  co_await WaitUntil(
      [this, camera] { return !camera || !brain || brain->ActiveVirtualCamera() == camera.get(); });
  co_await WaitWhile([this] { return brain && brain->IsBlending(); });
  doneCallbak();
}

// --- Completion handlers ---

void GameManager::OnFrameComplete() {
  // With three frames, the index goes to 1 and 2, each bringing on another frame, then to 3, which
  // ends unpacking.
  ++frameIdx;
  if (frameIdx < static_cast<int32_t>(frames.size())) {
    // The next frame comes in the way the first did: out of the pack, under this object.
    if (MakeFrame()) BringFrameOn();
    return;
  }
  IntegrationManager::OnRoundComplete(Stage::Unpack);
  if (currentLvl->Has(Stage::Assemble)) {
    StartSwitch(asmblVC, [this] { StartAssembly(); });
  } else {
    StartSwitch(paintVC, [this] { StartPainting(); });
  }
}

void GameManager::OnAssemblyComplete() {
  if (currentLvl && currentLvl->Has(Stage::Paint)) {
    StartSwitch(paintVC, [this] { StartPainting(); });
  }
}

void GameManager::OnPaintingComplete() {
  // A model thrown away (the win panel's Replay) cannot go on a shelf: the level stays in its
  // painting stage and the toy is painted again rather than lost.
  const Ref<SceneObject> model = paintingManager->GetModel();
  // A model marked for destruction can still be reached through its Ref, so testing for null alone
  // would let it go on to the shop.
  if (!model || model->destroyRequested()) {
    Log::Warning("GameManager: painting ended with no toy to place; it is painted again");
    ModelPaintManager::PaintAgain();
    return;
  }
  StartPlacing(model);
}

void GameManager::OnShopFinished() {
  if (shelfVC) shelfVC->SetPriority(0);
  ReturnFreedMemory();
  if (lvlIdx < static_cast<int32_t>(levels.size())) StartGame(true);
}

}  // namespace tf
