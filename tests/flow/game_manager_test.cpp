// The level flow as a player and a designer see it: which stage starts after which, where the
// view goes before each stage and when the stage may begin, the end of play, and game time
// standing still while the social SDK covers the game.
//
// Sections: fixture (a small scene built in code); stage order; level start and unpacking;
// camera switches; end of play; social SDK and game time; editing tool.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assembly/AssemblyManager.h"
#include "assembly/ToyDropZone.h"
#include "assembly/ToyPartsAssembly.h"
#include "behaviours/IOnBecomeLiveExtention.h"
#include "behaviours/OnBecomeLive.h"
#include "core/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraDirector.h"
#include "engine/cameras/CameraServices.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/loop/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/sdk/OfflineSocialSdk.h"
#include "engine/sdk/Sdk.h"
#include "engine/time/Time.h"
#include "flow/GameManager.h"
#include "levels/LevelData.h"
#include "paint/ModelPaintManager.h"
#include "paint/PaintablePart.h"
#include "paint/Settings.h"
#include "shop/ToyShop.h"
#include "support/GameStatics.h"
#include "ui/GUIManager.h"
#include "unpack/ToyPack.h"
#include "unpack/ToyPartsFrame.h"

namespace tf {
namespace {

using Stage = LevelData::Stage;
constexpr int kFramesPerSecond = 60;

// Stands in for a behaviour that must finish after its camera goes live (as the rotate-to
// behaviour does): registers itself on the notifier when created; the test says when it is done.
struct TestExtension : Component {
  void Awake() override {
    if (auto* n = GetComponent<IOnBecomeLiveExtention>()) n->HasExtention(true);
  }
  void Finish() { GetComponent<IOnBecomeLiveExtention>()->IsExtentionsComplete(true); }
};

void ResetProcessState() {
  ResetGameStatics();
}

// --- Fixture ---

// A small game scene: main camera with its director and an intro camera, the switchboard with
// the no-levels pane, the pack, the three stage managers, a shop with the toy's shelf, and the
// frame and toy templates. The game manager itself is made by MakeGame.
class FlowWorld {
 public:
  enum class Cam { Notifier, NotifierWithExtension, Plain };

  FlowWorld() {
    ResetProcessState();
    quietConsole_ = Log::ConsoleEnabled();
    Log::SetConsoleEnabled(false);  // the fixture's shaderless material and labelless shop
    AttachCameraServices(engine);
    AttachSdkServices(engine);
    SceneObject* main = scene.CreateObject("Main Camera");
    main->AddComponent<Camera>()->isMain = true;
    director = main->AddComponent<CameraDirector>();
    // The view the game opens on.
    introVC = scene.CreateObject("Intro Cam")->AddComponent<VirtualCamera>();
    introVC->Priority = 10;

    SceneObject* gui = scene.CreateObject("GUI");
    paneNoLevels = scene.CreateObject("Pane No Levels", &gui->transform());
    guiManager = gui->AddComponent<GUIManager>();
    guiManager->PaneNoLevels = paneNoLevels;

    pack = scene.CreateObject("Pack")->AddComponent<ToyPack>();
    assembly = scene.CreateObject("Assembly")->AddComponent<AssemblyManager>();
    painting = scene.CreateObject("Painting")->AddComponent<ModelPaintManager>();
    painting->modelPos = Vec3{0, 1, 0};
    shop = scene.CreateObject("Shop")->AddComponent<ToyShop>();
    shop->SetEnabled(false);  // the flow switches it on for the first toy
    SceneObject* shelf = scene.CreateObject("ShelfToy");
    shelf->transform().SetPosition(Vec3{5, 0, 0});
    ToyShop::ShelfData entry;
    entry.name = "Toy";
    entry.shelf = &shelf->transform();
    entry.look = kQuatIdentity;
    shop->shelfData.push_back(entry);

    frameTemplate = MakeTemplate("Frame", Vec3{1, 2, 3}, /*isFrame=*/true);
    toyTemplate = MakeTemplate("Toy", Vec3{0, 0, 0}, /*isFrame=*/false);
    // A toy the brush can reach: a quad with a mesh collider and a paintable part.
    toyTemplate->AddComponent<MeshFilter>()->mesh = Primitives::Quad();
    toyTemplate->AddComponent<MeshCollider>();
    toyTemplate->AddComponent<PaintablePart>();
    standTemplate = MakeTemplate("Stand", Vec3{0, 0, 0}, /*isFrame=*/false);
    pieceTemplate = MakeTemplate("Piece", Vec3{0, 0, 0}, /*isFrame=*/false);
    blueprint = std::make_shared<Material>(nullptr);
  }
  ~FlowWorld() {
    ResetProcessState();
    Log::SetConsoleEnabled(quietConsole_);
  }

  SceneObject* MakeTemplate(const std::string& name, Vec3 position, bool isFrame) {
    SceneObject* t = scene.CreateObject(name, &scene.templateRoot());
    t->transform().SetPosition(position);
    if (isFrame) t->AddComponent<ToyPartsFrame>();
    return t;
  }

  std::shared_ptr<LevelData> MakeLevel(int32_t stages, int frameCount = 1) {
    auto level = std::make_shared<LevelData>();
    level->partsAssembly = StandAndOnePiece();
    for (int i = 0; i < frameCount; ++i)
      level->frames.push_back(TemplateRef{frameTemplate});
    level->paintable = TemplateRef{toyTemplate};
    level->blueprint = std::make_shared<Texture2D>(4, 4);
    level->moneyAdd = 7;
    level->incomePerSec = 2;
    level->stages = static_cast<Stage>(stages);
    return level;
  }

  // The smallest layout the assembly stage plays: a stand and one piece attaching onto it. The
  // stage waits for the piece until a test reports the stage done.
  std::shared_ptr<ToyPartsAssembly> StandAndOnePiece() const {
    auto layout = std::make_shared<ToyPartsAssembly>();
    layout->parts.resize(2);
    layout->parts[0].prefab = TemplateRef{standTemplate};
    layout->parts[0].childsId = {1};
    layout->parts[1].prefab = TemplateRef{pieceTemplate};
    layout->parts[1].parents = {"Stand"};
    layout->parts[1].parentIds = {0};
    layout->rootIdx = 0;
    layout->order = {1};
    return layout;
  }

  VirtualCamera* MakeStageCamera(const std::string& name, Cam kind) {
    SceneObject* o = scene.CreateObject(name);
    auto* vc = o->AddComponent<VirtualCamera>();
    vc->Priority = 0;
    if (kind != Cam::Plain) o->AddComponent<OnBecomeLive>();
    if (kind == Cam::NotifierWithExtension) o->AddComponent<TestExtension>();
    return vc;
  }

  // The game manager, created (woken) with everything wired; its first frame is the next Step.
  GameManager* MakeGame(std::vector<std::shared_ptr<LevelData>> levels, Cam cams = Cam::Notifier,
                        int32_t lvlIdx = 0) {
    unpackVC = MakeStageCamera("Unpack Cam", cams);
    asmblVC = MakeStageCamera("Assembly Cam", cams);
    paintVC = MakeStageCamera("Paint Cam", cams);
    shelfVC = MakeStageCamera("Shelf Cam", cams);
    SceneObject* o = scene.CreateObject("Game");
    o->SetActive(false);
    auto* gm = o->AddComponent<GameManager>();
    for (auto& l : levels)
      gm->levels.push_back(l);
    gm->assemblyManager = assembly;
    gm->paintingManager = painting;
    gm->toyShop = shop;
    gm->settings = settingsRecord;
    gm->unpackRootPos = Vec3{0, 0, 10};
    gm->asmblRootPos = Vec3{0, 0, 20};
    gm->unpackVC = unpackVC;
    gm->asmblVC = asmblVC;
    gm->paintVC = paintVC;
    gm->shelfVC = shelfVC;
    gm->toyPack = pack;
    gm->blueprint = blueprint;
    gm->lvlIdx = lvlIdx;
    o->SetActive(true);
    game = gm;
    return gm;
  }

  // What a player sees start; Nothing when no new stage began.
  enum class Seen { Unpack, Assembly, Paint, Shop, NoLevels, Nothing };

  // Which stage began since the last call (exactly one thing may have begun).
  Seen Began() {
    std::vector<Seen> began;
    if (pack->frame.get() != seenFrame_) began.push_back(Seen::Unpack);
    if (assembly->enabled() && !seenAssembly_) began.push_back(Seen::Assembly);
    if (painting->GetModel().get() != seenModel_) began.push_back(Seen::Paint);
    if (shop->incomeRef.size() != seenShop_) began.push_back(Seen::Shop);
    if (paneNoLevels->activeSelf() && !seenPane_) began.push_back(Seen::NoLevels);
    seenFrame_ = pack->frame.get();
    seenAssembly_ = assembly->enabled();
    seenModel_ = painting->GetModel().get();
    seenShop_ = shop->incomeRef.size();
    seenPane_ = paneNoLevels->activeSelf();
    EXPECT_LE(began.size(), 1u);
    return began.empty() ? Seen::Nothing : began.front();
  }

  // Ends the stage in play the way its own component reports it.
  void Complete(Seen stage) {
    switch (stage) {
      case Seen::Unpack:
        game->frame->onComplete.Invoke();
        break;
      case Seen::Assembly:
        assembly->onComplete.Invoke();
        break;
      case Seen::Paint:
        ModelPaintManager::Done();
        break;
      case Seen::Shop:
        shop->onFinished.Invoke();
        break;
      default:
        break;
    }
  }

  bool Painting() const { return static_cast<bool>(painting->GetModel()); }
  void RunSeconds(double s) { engine.Run(static_cast<int>(s * kFramesPerSecond + 0.5)); }

  Engine engine;
  Scene& scene = engine.scene();
  CameraDirector* director = nullptr;
  VirtualCamera* introVC = nullptr;
  VirtualCamera *unpackVC = nullptr, *asmblVC = nullptr, *paintVC = nullptr, *shelfVC = nullptr;
  GUIManager* guiManager = nullptr;
  SceneObject* paneNoLevels = nullptr;
  ToyPack* pack = nullptr;
  AssemblyManager* assembly = nullptr;
  ModelPaintManager* painting = nullptr;
  ToyShop* shop = nullptr;
  SceneObject* frameTemplate = nullptr;
  SceneObject* standTemplate = nullptr;
  SceneObject* pieceTemplate = nullptr;
  SceneObject* toyTemplate = nullptr;
  std::shared_ptr<Material> blueprint;
  std::shared_ptr<const Settings> settingsRecord = [] {
    auto record = std::make_shared<Settings>();
    record->paintSDFBufferPrefab = std::make_shared<RenderTexture>(8, 8, 0);
    return record;
  }();
  GameManager* game = nullptr;

 private:
  bool quietConsole_ = true;
  const ToyPartsFrame* seenFrame_ = nullptr;
  bool seenAssembly_ = false;
  const SceneObject* seenModel_ = nullptr;
  size_t seenShop_ = 0;
  bool seenPane_ = false;
};

class FlowTest : public ::testing::Test, public FlowWorld {};

// --- Stage order ---

TEST(FlowStages, StageFlagsChooseWhichStageFollowsEachCompletion) {
  using S = FlowWorld::Seen;
  struct Case {
    int32_t stages;
    std::vector<S> expected;  // what begins at level start, then after each completion
  };
  const Case cases[] = {
      {-1, {S::Unpack, S::Assembly, S::Paint, S::Shop, S::NoLevels}},
      {1 | 2 | 4, {S::Unpack, S::Assembly, S::Paint, S::Shop, S::NoLevels}},
      {1, {S::Unpack, S::Paint, S::Shop, S::NoLevels}},
      {2, {S::Assembly, S::Nothing}},
      {4, {S::Paint, S::Shop, S::NoLevels}},
      {1 | 2, {S::Unpack, S::Assembly, S::Nothing}},
      {1 | 4, {S::Unpack, S::Paint, S::Shop, S::NoLevels}},
      {2 | 4, {S::Assembly, S::Paint, S::Shop, S::NoLevels}},
      {0, {S::Nothing}},
  };
  for (const Case& c : cases) {
    FlowWorld run;
    run.MakeGame({run.MakeLevel(c.stages)});
    run.engine.Step();
    std::vector<S> seen;
    for (int i = 0; i < 6; ++i) {
      const S s = run.Began();
      seen.push_back(s);
      if (s == S::Nothing || s == S::NoLevels) break;
      run.Complete(s);
      run.engine.Run(3);
    }
    EXPECT_EQ(seen, c.expected) << "stages " << c.stages;
  }
}

TEST_F(FlowTest, AssemblyManagerIsOffUntilAssemblyAndOffAgainFromPainting) {
  MakeGame({MakeLevel(-1)});
  EXPECT_TRUE(assembly->enabled());
  engine.Step();
  EXPECT_FALSE(assembly->enabled());
  game->frame->onComplete.Invoke();
  EXPECT_TRUE(assembly->enabled());
  EXPECT_EQ(game->transform().position(), (Vec3{0, 0, 20}));
  assembly->onComplete.Invoke();
  EXPECT_FALSE(assembly->enabled());
  ASSERT_TRUE(Painting());
  EXPECT_EQ(painting->GetModel()->transform().position(), (Vec3{0, 1, 0}));
}

TEST_F(FlowTest, ShopGetsThePaintedModelAndTheLevelsAmounts) {
  MakeGame({MakeLevel(4)});
  engine.Step();
  ASSERT_TRUE(Painting());
  EXPECT_FALSE(shop->enabled());
  ModelPaintManager::Done();
  EXPECT_TRUE(shop->enabled());
  EXPECT_EQ(shop->totalMoney, 7);
  EXPECT_EQ(shop->totalIncome, 2);
  // On the shelf named after the toy's template.
  EXPECT_EQ(painting->GetModel()->transform().position(), (Vec3{5, 0, 0}));
}

TEST_F(FlowTest, PaintingEndedWithTheToyThrownAwayPlacesNothingAndPaintsTheToyAgain) {
  MakeGame({MakeLevel(4)});
  engine.Step();
  ASSERT_TRUE(Painting());
  Ref<SceneObject> thrownAway = painting->GetModel();
  ModelPaintManager::Restart();
  LogCapture log;
  ModelPaintManager::Done();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no toy to place"));
  EXPECT_EQ(game->flowState(), GameManager::FlowState::Paint) << "the level is not lost";
  EXPECT_FALSE(shop->enabled());
  EXPECT_TRUE(shop->incomeRef.empty()) << "no empty toy on a shelf";
  EXPECT_EQ(shop->totalMoney, 0);
  engine.Step();
  EXPECT_FALSE(thrownAway);
  ASSERT_TRUE(Painting()) << "a fresh toy to paint";
  EXPECT_TRUE(painting->GetModel()->activeSelf());

  // Its Done then goes to the shop as usual.
  ModelPaintManager::Done();
  EXPECT_EQ(shop->incomeRef.size(), 1u);
  EXPECT_EQ(shop->totalMoney, 7);
  EXPECT_EQ(painting->GetModel()->transform().position(), (Vec3{5, 0, 0}));
}

// --- Level start and unpacking ---

TEST_F(FlowTest, LevelWithoutStagesIsSetUpAndThenStops) {
  LogCapture log;
  auto level = MakeLevel(0);
  MakeGame({level});
  unpackVC->Priority = asmblVC->Priority = paintVC->Priority = shelfVC->Priority = 3;
  engine.Run(5);
  EXPECT_EQ(log.Count("No stages defined"), 1u);
  for (VirtualCamera* vc : {unpackVC, asmblVC, paintVC, shelfVC})
    EXPECT_EQ(vc->Priority, 0) << vc->name();
  EXPECT_EQ(blueprint->mainTexture(), level->blueprint);
  EXPECT_EQ(game->currentLvl, level);
  EXPECT_EQ(assembly->assemblyData, level->partsAssembly);
  EXPECT_FALSE(paneNoLevels->activeSelf());
}

TEST_F(FlowTest, UnpackingPutsTheFrameUnderTheFlowAndHandsItToThePack) {
  MakeGame({MakeLevel(-1)});
  EXPECT_FALSE(pack->object().activeSelf());  // hidden when the flow is created
  engine.Step();
  EXPECT_EQ(game->transform().position(), (Vec3{0, 0, 10}));
  ToyPartsFrame* frame = game->frame.get();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->transform().parent(), &game->transform());
  EXPECT_EQ(frame->transform().localPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(frame->name(), "Frame(Clone)");
  EXPECT_FALSE(frame->object().activeSelf());  // until the pack brings it on
  EXPECT_TRUE(pack->object().activeSelf());
  EXPECT_EQ(pack->frame.get(), frame);
}

TEST_F(FlowTest, EveryFrameOfALevelComesOutOfThePackBeforeAssembly) {
  MakeGame({MakeLevel(-1, /*frameCount=*/2)});
  engine.Step();
  ToyPartsFrame* first = game->frame.get();
  ASSERT_NE(first, nullptr);
  first->onComplete.Invoke();
  ToyPartsFrame* second = game->frame.get();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(game->frameIdx, 1);
  EXPECT_EQ(second->transform().parent(), &game->transform());
  EXPECT_EQ(second->transform().localPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(pack->frame.get(), second);
  EXPECT_FALSE(assembly->enabled());
  second->onComplete.Invoke();
  EXPECT_TRUE(assembly->enabled());
}

// --- Camera switches ---

TEST_F(FlowTest, EachSwitchRaisesItsCameraFiveAboveTheOneOnShow) {
  MakeGame({MakeLevel(-1), MakeLevel(-1)});
  engine.Step();
  // The director showed the intro camera (10) when the first switch began.
  EXPECT_EQ(unpackVC->Priority, 15);
  EXPECT_EQ(asmblVC->Priority, 0);
  EXPECT_EQ(paintVC->Priority, 0);
  EXPECT_EQ(shelfVC->Priority, 0);
  engine.Run(3);
  game->frame->onComplete.Invoke();
  EXPECT_EQ(asmblVC->Priority, 20);
  engine.Run(3);
  assembly->onComplete.Invoke();
  EXPECT_EQ(paintVC->Priority, 25);
  engine.Run(3);
  ModelPaintManager::Done();
  EXPECT_EQ(shelfVC->Priority, 30);
  engine.Run(3);
  EXPECT_EQ(director->ActiveVirtualCamera(), shelfVC);

  // Next level: the stage cameras drop to 0, and the unpack camera must outrank the intro
  // camera again although the camera on show, the shelf camera, has just dropped to 0.
  shop->onFinished.Invoke();
  EXPECT_EQ(game->lvlIdx, 1);
  EXPECT_EQ(asmblVC->Priority, 0);
  EXPECT_EQ(paintVC->Priority, 0);
  EXPECT_EQ(shelfVC->Priority, 0);
  EXPECT_EQ(unpackVC->Priority, 15);
  engine.Run(3);
  EXPECT_EQ(director->ActiveVirtualCamera(), unpackVC);
}

TEST_F(FlowTest, NotifierWithoutExtensionStartsTheStageInsideTheCallThatAskedForIt) {
  MakeGame({MakeLevel(4), MakeLevel(4)});
  engine.Step();
  EXPECT_TRUE(Painting());  // in the first frame
  ModelPaintManager::Done();
  EXPECT_EQ(shop->incomeRef.size(), 1u);  // no frame has passed
  SceneObject* firstModel = painting->GetModel().get();
  shop->onFinished.Invoke();
  EXPECT_NE(painting->GetModel().get(), firstModel);  // level 1's painting, at once
  EXPECT_EQ(game->lvlIdx, 1);
}

TEST_F(FlowTest, NotifierWithExtensionWaitsForItOnceAndNotAgainLater) {
  MakeGame({MakeLevel(4), MakeLevel(4)}, Cam::NotifierWithExtension);
  engine.Step();
  EXPECT_EQ(paintVC->Priority, 15);  // raised at once, without waiting
  RunSeconds(3);                     // longer than any blend: only the extension decides
  EXPECT_FALSE(Painting());
  paintVC->GetComponent<TestExtension>()->Finish();
  engine.Step();
  EXPECT_TRUE(Painting());

  // The shelf camera's extension has not finished: the shop waits.
  ModelPaintManager::Done();
  engine.Run(10);
  EXPECT_TRUE(shop->incomeRef.empty());
  shelfVC->GetComponent<TestExtension>()->Finish();
  engine.Step();
  ASSERT_EQ(shop->incomeRef.size(), 1u);

  // Level 1: the painting camera's extension completed once already, so no wait at all.
  SceneObject* firstModel = painting->GetModel().get();
  shop->onFinished.Invoke();
  EXPECT_NE(painting->GetModel().get(), firstModel);
}

TEST_F(FlowTest, CameraWithoutNotifierWarnsAndWaitsForTheBlendToEnd) {
  LogCapture log;
  MakeGame({MakeLevel(4)}, Cam::Plain);
  engine.Step();
  EXPECT_EQ(log.Count("OnBecomeLivenot found; fallback"), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "OnBecomeLivenot found; fallback"));

  int frames = 0;
  bool sawBlend = false;
  while (!Painting() && frames < 10 * kFramesPerSecond) {
    engine.Step();
    ++frames;
    if (paintVC->Priority == 15) {
      sawBlend = sawBlend || director->IsBlending();
    }
  }
  ASSERT_TRUE(Painting());
  EXPECT_TRUE(sawBlend);
  EXPECT_EQ(paintVC->Priority, 15);
  EXPECT_EQ(director->ActiveVirtualCamera(), paintVC);
  EXPECT_FALSE(director->IsBlending());
  // The default blend lasts 2 s; the stage begins right after it, not before.
  EXPECT_GE(frames, 2 * kFramesPerSecond);
  EXPECT_LE(frames, 2 * kFramesPerSecond + 5);

  // One warning per switch.
  ModelPaintManager::Done();
  EXPECT_EQ(log.Count("OnBecomeLivenot found; fallback"), 2u);
  EXPECT_TRUE(shop->incomeRef.empty());
  RunSeconds(2.5);
  EXPECT_EQ(shop->incomeRef.size(), 1u);
  EXPECT_EQ(shelfVC->Priority, 20);
}

// --- End of play ---

TEST_F(FlowTest, EmptyLevelListShowsTheNoLevelsPaneAndChangesNoCamera) {
  MakeGame({});
  unpackVC->Priority = asmblVC->Priority = paintVC->Priority = shelfVC->Priority = 3;
  engine.Step();
  EXPECT_TRUE(paneNoLevels->activeSelf());
  for (VirtualCamera* vc : {unpackVC, asmblVC, paintVC, shelfVC})
    EXPECT_EQ(vc->Priority, 3) << vc->name();
  EXPECT_FALSE(pack->object().activeSelf());
  EXPECT_FALSE(Painting());
}

TEST_F(FlowTest, PlayCanBeginAtAnyLevelAndEndsAfterTheLast) {
  auto last = MakeLevel(4);
  MakeGame({MakeLevel(4), MakeLevel(4), last}, Cam::Notifier, /*lvlIdx=*/2);
  engine.Step();
  EXPECT_EQ(game->currentLvl, last);
  EXPECT_EQ(blueprint->mainTexture(), last->blueprint);
  ASSERT_TRUE(Painting());
  ModelPaintManager::Done();
  EXPECT_FALSE(paneNoLevels->activeSelf());
  shop->onFinished.Invoke();
  EXPECT_TRUE(paneNoLevels->activeSelf());
  EXPECT_EQ(shelfVC->Priority, 0);
  EXPECT_EQ(game->currentLvl, last);  // the last level's values stay
  EXPECT_EQ(blueprint->mainTexture(), last->blueprint);
}

// A level that could never be played to its end is said, one line per fault as the editing
// tool says it, and skipped: the next level starts instead of the flow waiting for good.
// The flow's own errors, without those of the fixture's bare painting stage (no shaders for its
// materials, no palette, no effect).
std::vector<std::string> FlowErrors(const LogCapture& log) {
  std::vector<std::string> out;
  for (const std::string& line : log.Texts(LogLevel::Error))
    if (!line.starts_with("ModelPaintManager") && !line.starts_with("Material:"))
      out.push_back(line);
  return out;
}

TEST(FlowSkips, ALevelThatCouldNeverEndIsSaidAndSkipped) {
  struct Case {
    const char* what;
    std::function<void(LevelData&, const FlowWorld&)> edit;
    std::string error;
  };
  const std::string skipped = "; level 1 is skipped";
  const Case cases[] = {
      {"a null frame", [](LevelData& l, const FlowWorld&) { l.frames = {TemplateRef{}}; },
       "level record: /fields/frames/0: the frame is null" + skipped},
      {"a template that is no frame",
       [](LevelData& l, const FlowWorld& w) { l.frames = {TemplateRef{w.toyTemplate}}; },
       "level record: /fields/frames/0: object \"Toy\" is not a frame template (no "
       "ToyPartsFrame)" +
           skipped},
      {"no frame in a level that unpacks", [](LevelData& l, const FlowWorld&) { l.frames.clear(); },
       "level record: /fields/frames: the level unpacks but lists no frame" + skipped},
      {"no paintable model", [](LevelData& l, const FlowWorld&) { l.paintable = TemplateRef{}; },
       "level record: /fields/paintable: the level paints but its paintable model is null" +
           skipped},
      {"a paintable model with no paintable part",
       [](LevelData& l, const FlowWorld& w) { l.paintable = TemplateRef{w.standTemplate}; },
       "level record: /fields/paintable: object \"Stand\" has no PaintablePart, so nothing on "
       "it can be painted" +
           skipped},
      {"no parts layout", [](LevelData& l, const FlowWorld&) { l.partsAssembly = nullptr; },
       "level record: /fields/partsAssembly: the level assembles but its parts layout is null" +
           skipped},
      {"a stage bit that names no stage",
       [](LevelData& l, const FlowWorld&) { l.stages = static_cast<Stage>(7 | 8); },
       "level record: /fields/stages: 15 sets the bit 8, which names no stage (Unpack 1, "
       "Assemble 2, Paint 4)" +
           skipped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlowWorld world;
    auto bad = world.MakeLevel(7);
    c.edit(*bad, world);
    auto next = world.MakeLevel(4);
    LogCapture log;
    world.MakeGame({bad, next});
    world.engine.Step();
    EXPECT_EQ(FlowErrors(log), std::vector<std::string>{c.error});
    EXPECT_EQ(world.game->lvlIdx, 1);
    EXPECT_EQ(world.game->currentLvl, next);
    EXPECT_TRUE(world.Painting()) << "the next level's painting began";
  }
}

TEST_F(FlowTest, ANullLevelEntryIsSaidAndSkipped) {
  auto next = MakeLevel(4);
  LogCapture log;
  MakeGame({nullptr, next});
  engine.Step();
  EXPECT_EQ(FlowErrors(log),
            std::vector<std::string>{"Level 1 has no level record; it is skipped"});
  EXPECT_EQ(game->currentLvl, next);
  EXPECT_TRUE(Painting());
}

// --- Social SDK and game time ---

TEST_F(FlowTest, GameTimeStandsStillWhileTheSocialSdkCoversTheGame) {
  auto* sdk = new OfflineSocialSdk();
  Sdk::SetSocial(std::unique_ptr<SocialSdk>(sdk));
  MakeGame({MakeLevel(0)});
  engine.Run(3);  // first frame asks for initialising; the SDK completes on the next frame
  ASSERT_TRUE(sdk->IsInitialized());
  EXPECT_EQ(sdk->initCalls(), 1);
  EXPECT_EQ(sdk->activations(), 1);

  sdk->CoverGame();
  EXPECT_EQ(Time::timeScale(), 0.0f);
  const float before = Time::time();
  engine.Run(30);
  EXPECT_EQ(Time::time(), before);
  sdk->UncoverGame();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  engine.Run(30);
  EXPECT_NEAR(Time::time() - before, 0.5f, 1e-3f);
}

TEST_F(FlowTest, SocialSdkThatFailsToStartIsLoggedAndPlayGoesOn) {
  auto* sdk = new OfflineSocialSdk();
  sdk->SetInitOutcome(OfflineSocialSdk::InitOutcome::Fail);
  Sdk::SetSocial(std::unique_ptr<SocialSdk>(sdk));
  LogCapture log;
  MakeGame({MakeLevel(4)});
  engine.Run(3);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Failed to initialize the social network SDK"));
  EXPECT_EQ(sdk->activations(), 0);
  EXPECT_TRUE(Painting());
}

TEST_F(FlowTest, SocialSdkAlreadyStartedOnlyRecordsTheActivation) {
  auto* sdk = new OfflineSocialSdk();
  Sdk::SetSocial(std::unique_ptr<SocialSdk>(sdk));
  sdk->Init([] {}, [](bool) {});
  engine.Run(2);
  ASSERT_TRUE(sdk->IsInitialized());
  MakeGame({MakeLevel(0)});
  engine.Step();
  EXPECT_EQ(sdk->initCalls(), 1);
  EXPECT_EQ(sdk->activations(), 1);
}

TEST_F(FlowTest, CreatingTheFlowPublishesTheSettings) {
  EXPECT_TRUE(Settings::self.expired());
  MakeGame({MakeLevel(0)});
  EXPECT_EQ(Settings::self.lock(), settingsRecord);
}

// --- Editing tool ---

TEST(GameManagerValidate, FillsOnlyEmptyReferencesWithTheFirstOfTheirKind) {
  Scene scene(/*playing=*/false);
  SceneObject* hidden = scene.CreateObject("Hidden");
  hidden->SetActive(false);
  auto* firstAssembly = hidden->AddComponent<AssemblyManager>();
  scene.CreateObject("Assembly 2")->AddComponent<AssemblyManager>();
  auto* toyPack = scene.CreateObject("Pack")->AddComponent<ToyPack>();
  auto* shopA = scene.CreateObject("Shop A")->AddComponent<ToyShop>();
  scene.CreateObject("Shop B")->AddComponent<ToyShop>();
  auto* gm = scene.CreateObject("Game")->AddComponent<GameManager>();
  SceneObject* shopB = scene.Find("Shop B");
  ASSERT_NE(shopB, nullptr);
  gm->toyShop = shopB->GetComponent<ToyShop>();
  gm->OnValidate();
  EXPECT_EQ(gm->assemblyManager.get(), firstAssembly);  // inactive objects count
  EXPECT_EQ(gm->toyPack.get(), toyPack);
  EXPECT_EQ(gm->toyShop.get(), shopB->GetComponent<ToyShop>());  // already set: kept
  EXPECT_NE(gm->toyShop.get(), shopA);
}

}  // namespace
}  // namespace tf
