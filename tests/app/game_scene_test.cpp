// The game's own scene (scenes/game.json), as the game binary opens it by default: it loads
// without errors, every planned toy has its shelf and its level, every stage camera reports
// when it goes live, a headless run of a few seconds hands the view to the first stage's camera
// cleanly, and the bot plays every stage of the first toy's level, from unpacking to the shop,
// and the next level starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/Registration.h"
#include "app/game/Autoplay.h"
#include "app/game/GameRunner.h"
#include "assembly/AssemblyManager.h"
#include "assembly/ToyDropZone.h"
#include "assembly/ToyPartsAssembly.h"
#include "behaviours/OnBecomeLive.h"
#include "behaviours/RotateTo.h"
#include "core/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraDirector.h"
#include "engine/cameras/CameraServices.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/data/AssetStore.h"
#include "engine/data/SceneFile.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/Sdk.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "levels/LevelData.h"
#include "paint/ModelPaintManager.h"
#include "paint/PaintablePart.h"
#include "shop/ToyShop.h"
#include "support/GameStatics.h"
#include "support/TestDir.h"
#include "ui/GUIManager.h"
#include "ui/PanelMoney.h"
#include "unpack/ToyPack.h"
#include "unpack/ToyPartPinned.h"
#include "unpack/ToyPartsFrame.h"
#include "unpack/ToyPin.h"
#include "vfx/VFXFullscreen.h"
#include "vfx/VFXLight.h"
#include "vfx/VFXLights.h"
#include "vfx/VFXPanel.h"

namespace tf {
namespace {

// The planned toys, one per level in play order: the model template of each, the names of
// the parts frames its level unpacks and the level's stages.
struct PlannedToy {
  const char* name;
  const char* model;
  std::vector<const char*> frames;
  LevelData::Stage stages;
};
constexpr LevelData::Stage kEveryStage =
    LevelData::Stage::Unpack | LevelData::Stage::Assemble | LevelData::Stage::Paint;
const PlannedToy kToys[] = {
    {"Robot", "templates/toys/robot.json", {"Robot Frame"}, kEveryStage},
    {"Duck", "templates/toys/duck.json", {"Duck Frame"}, kEveryStage},
    // Shipped ready to build: its frame is never unpacked.
    {"Rocket",
     "templates/toys/rocket.json",
     {"Rocket Frame"},
     LevelData::Stage::Assemble | LevelData::Stage::Paint},
    {"Train", "templates/toys/train.json", {"Train Frame 1", "Train Frame 2"}, kEveryStage},
    {"Car", "templates/toys/car.json", {"Car Frame 1", "Car Frame 2"}, kEveryStage},
    {"Boat", "templates/toys/boat.json", {"Boat Frame"}, kEveryStage}};
constexpr size_t kToyCount = sizeof(kToys) / sizeof(kToys[0]);

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines)
    all += line + "\n";
  return all;
}

float AngleBetween(Quat a, Quat b) {
  const float d = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.0f * std::acos(std::fmin(1.0f, d)) * 57.29578f;
}

// A layout the assembly stage can finish: one stand, every other part offered once, each part's
// parents resolved, and every part with a template. The parts of a toy that is unpacked first
// are the parts its frame holds: the robot freed from the frame is the robot that is built.
void ExpectPlayableLayout(const LevelData& level) {
  ASSERT_TRUE(level.partsAssembly) << "a level that assembles names its parts layout";
  const ToyPartsAssembly& layout = *level.partsAssembly;
  ASSERT_GE(layout.parts.size(), 2u);
  size_t roots = 0;
  std::vector<int32_t> offered;
  std::vector<std::string> names;
  for (size_t i = 0; i < layout.parts.size(); ++i) {
    const ToyPartsSet::Part& part = layout.parts[i];
    ASSERT_TRUE(part.prefab) << "part " << i;
    names.push_back(part.prefab.get()->name());
    EXPECT_EQ(part.parentIds.size(), part.parents.size()) << names.back();
    if (part.parents.empty()) {
      ++roots;
      EXPECT_EQ(layout.rootIdx, static_cast<int32_t>(i));
    } else {
      offered.push_back(static_cast<int32_t>(i));
    }
  }
  EXPECT_EQ(roots, 1u);
  std::vector<int32_t> order = layout.order;
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, offered);
  for (const TemplateRef& frameRef : level.frames) {
    const ToyPartsFrame* frame = frameRef.get()->GetComponent<ToyPartsFrame>();
    ASSERT_NE(frame, nullptr);
    for (const Ref<ToyPartPinned>& pinned : frame->parts)
      EXPECT_NE(std::find(names.begin(), names.end(), pinned->name()), names.end())
          << pinned->name() << " comes out of the frame but is never built";
  }
}

class GameSceneTest : public ::testing::Test {
 protected:
  GameSceneTest() {
    RegisterAllComponents();
    Reset();
  }
  ~GameSceneTest() override { Reset(); }
  static void Reset() { ResetGameStatics(); }

  // A headless run of the game's scene as the binary makes it.
  static GameOptions Headless(int frames) {
    GameOptions options;  // the default scene is the game's
    options.headless = true;
    options.frames = frames;
    options.width = 320;  // the flow does not depend on the picture's size
    options.height = 180;
    return options;
  }

  AssetStore assets{DefaultAssetsRoot()};
};

TEST_F(GameSceneTest, LoadsWithAShelfForEveryPlannedToy) {
  Engine engine;
  AttachCameraServices(engine);
  LogCapture log;
  const LoadResult r = LoadSceneFile(engine.scene(), assets, "scenes/game.json");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(Joined(log.Texts(LogLevel::Warning)), "");
  EXPECT_EQ(Joined(log.Texts(LogLevel::Error)), "");

  GameManager* game = engine.scene().FindObjectOfType<GameManager>(true);
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->levels.size(), kToyCount) << "one level per planned toy";
  for (const auto& level : game->levels)
    EXPECT_TRUE(level);
  ASSERT_TRUE(game->toyShop);
  ToyShop& shop = *game->toyShop;
  ASSERT_EQ(shop.shelfData.size(), kToyCount);

  // Each toy's model, made the way the painting stage makes it, goes onto the shelf named
  // after it.
  for (const PlannedToy& toy : kToys) {
    SCOPED_TRACE(toy.name);
    const auto shelf =
        std::find_if(shop.shelfData.begin(), shop.shelfData.end(),
                     [&](const ToyShop::ShelfData& s) { return s.name == toy.name; });
    ASSERT_NE(shelf, shop.shelfData.end());
    ASSERT_TRUE(shelf->shelf);
    EXPECT_EQ(shelf->shelf->object().name(), std::string("Shelf") + toy.name);

    const LoadResult model = LoadSceneFile(engine.scene(), assets, toy.model);
    ASSERT_TRUE(model.ok) << model.error;
    ASSERT_EQ(model.roots.size(), 1u);
    EXPECT_EQ(model.roots[0]->name(), toy.name);
    SceneObject* painted = engine.scene().Instantiate(*model.roots[0]);
    log.Clear();
    shop.AddModel(painted, 0, 0);
    EXPECT_EQ(Joined(log.Texts(LogLevel::Error)), "");
    const Vec3 expected = shelf->shelf->position() + shelf->offset;
    EXPECT_LT(glm::length(painted->transform().position() - expected), 1e-4f);
  }
}

// Together the levels use what the stages can do: a part that attaches onto either of two
// parts, a layout offered in three groups, a level of two frames, a level without a stage.
TEST_F(GameSceneTest, TheLevelsTogetherUseEveryKindOfLayout) {
  Engine engine;
  AttachCameraServices(engine);
  const LoadResult r = LoadSceneFile(engine.scene(), assets, "scenes/game.json");
  ASSERT_TRUE(r.ok) << r.error;
  GameManager* game = engine.scene().FindObjectOfType<GameManager>(true);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->assemblyManager);
  const size_t groupSize = static_cast<size_t>(game->assemblyManager->groupSize);
  bool twoParents = false, threeGroups = false, twoFrames = false, stageLeftOut = false;
  for (const auto& level : game->levels) {
    ASSERT_TRUE(level && level->partsAssembly);
    for (const ToyPartsSet::Part& part : level->partsAssembly->parts)
      twoParents |= part.parentIds.size() >= 2;
    const size_t offered = level->partsAssembly->order.size();
    threeGroups |= (offered + groupSize - 1) / groupSize >= 3;
    twoFrames |= level->frames.size() >= 2;
    stageLeftOut |= level->stages != kEveryStage;
  }
  EXPECT_TRUE(twoParents);
  EXPECT_TRUE(threeGroups);
  EXPECT_TRUE(twoFrames);
  EXPECT_TRUE(stageLeftOut);
}

// Each part's close-up camera, which the painting stage cuts to when the part is chosen, looks
// straight at that part: the first thing in the middle of its view is the part itself, never
// another part in front of it.
TEST_F(GameSceneTest, EveryPaintablePartsCloseUpCameraSeesThatPartFirst) {
  LogCapture log;  // the parts wake without the painting stage's settings, and say so
  for (const PlannedToy& toy : kToys) {
    SCOPED_TRACE(toy.name);
    Engine engine;
    const LoadResult model = LoadSceneFile(engine.scene(), assets, toy.model);
    ASSERT_TRUE(model.ok) << model.error;
    engine.Step();  // the colliders join the physics world
    const auto parts = model.roots[0]->GetComponentsInChildren<PaintablePart>(true);
    ASSERT_GE(parts.size(), 5u);
    for (const PaintablePart* part : parts) {
      ASSERT_TRUE(part->virtualCamera) << part->name();
      const Transform& cam = part->virtualCamera->transform();
      RaycastHit hit;
      if (!Physics::Raycast(Ray(cam.position(), cam.forward()), hit)) {
        ADD_FAILURE() << part->name() << "'s camera sees nothing in the middle of its view";
        continue;
      }
      EXPECT_EQ(&hit.collider->object(), &part->object())
          << part->name() << "'s camera sees " << hit.collider->name() << " first";
    }
  }
}

TEST_F(GameSceneTest, EveryLevelNamesItsStagesItsModelAndTheFramesItUnpacks) {
  Engine engine;
  AttachCameraServices(engine);
  LogCapture log;
  const LoadResult r = LoadSceneFile(engine.scene(), assets, "scenes/game.json");
  ASSERT_TRUE(r.ok) << r.error;
  GameManager* game = engine.scene().FindObjectOfType<GameManager>(true);
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->levels.size(), kToyCount);

  for (size_t i = 0; i < kToyCount; ++i) {
    const PlannedToy& toy = kToys[i];
    SCOPED_TRACE(toy.name);
    ASSERT_TRUE(game->levels[i]);
    const LevelData& level = *game->levels[i];
    EXPECT_EQ(level.stages, toy.stages);
    // The painting stage, which follows unpacking too, makes the toy's own model.
    ASSERT_TRUE(level.paintable);
    EXPECT_EQ(level.paintable.get()->name(), toy.name);

    // Every level has its parts layout, the ones that skip assembling too.
    ExpectPlayableLayout(level);

    // Playable frames of five to nine parts: every part held by at least one pin, every pin
    // tappable, and the effects the stage plays named.
    ASSERT_EQ(level.frames.size(), toy.frames.size());
    for (size_t f = 0; f < toy.frames.size(); ++f) {
      ASSERT_TRUE(level.frames[f]);
      EXPECT_EQ(level.frames[f].get()->name(), toy.frames[f]);
      const ToyPartsFrame* frame = level.frames[f].get()->GetComponent<ToyPartsFrame>();
      ASSERT_NE(frame, nullptr);
      EXPECT_GE(frame->parts.size(), 5u);
      EXPECT_LE(frame->parts.size(), 9u);
      for (const Ref<ToyPartPinned>& part : frame->parts) {
        ASSERT_TRUE(part);
        EXPECT_GE(part->pins.size(), 1u) << part->name();
        EXPECT_LE(part->pins.size(), 3u) << part->name();
      }
      ASSERT_FALSE(frame->pins.empty());
      for (const Ref<ToyPin>& pin : frame->pins) {
        ASSERT_TRUE(pin);
        EXPECT_NE(pin->GetComponent<Collider>(), nullptr) << pin->name();
      }
      EXPECT_FALSE(frame->endsEffects.empty());
      EXPECT_TRUE(frame->detachEffect);
      EXPECT_TRUE(frame->shaderBundle.shader);
      EXPECT_EQ(frame->shaderBundle.propNames.progress, "_Progress");
    }
  }

  // What the unpacking stage reaches for: the tap ring, the full-screen cover and one effect
  // light, each drawn with a material that has the properties the code drives.
  ASSERT_TRUE(VFXFullscreen::image);
  ASSERT_EQ(VFXLights::Lights().size(), 1u);
  const VFXPanel* panel = engine.scene().FindObjectOfType<VFXPanel>(true);
  ASSERT_NE(panel, nullptr);
  ASSERT_FALSE(panel->elements.empty());
  ASSERT_TRUE(panel->elements[0] && panel->elements[0]->image);
  const Image& ring = *panel->elements[0]->image;
  ASSERT_TRUE(ring.material);
  EXPECT_TRUE(ring.material->HasProperty(panel->elements[0]->paramName));
  EXPECT_FALSE(ring.raycastTarget) << "the ring must not catch the taps it shows";
  EXPECT_FALSE(VFXFullscreen::image->raycastTarget);
  ASSERT_TRUE(game->toyPack);
  EXPECT_TRUE(game->toyPack->animator);
  EXPECT_EQ(Joined(log.Texts(LogLevel::Warning)), "");
  EXPECT_EQ(Joined(log.Texts(LogLevel::Error)), "");
}

TEST_F(GameSceneTest, EveryStageCameraHasALiveNotifierAndTheTurningOnesWaitForTheTurn) {
  Engine engine;
  AttachCameraServices(engine);
  const LoadResult r = LoadSceneFile(engine.scene(), assets, "scenes/game.json");
  ASSERT_TRUE(r.ok) << r.error;
  GameManager* game = engine.scene().FindObjectOfType<GameManager>(true);
  ASSERT_NE(game, nullptr);

  const struct {
    const char* stage;
    Ref<VirtualCamera> camera;
    bool turns;
  } cameras[] = {{"unpack", game->unpackVC, true},
                 {"assembly", game->asmblVC, true},
                 {"painting", game->paintVC, false},
                 {"shop", game->shelfVC, false}};
  for (const auto& c : cameras) {
    SCOPED_TRACE(c.stage);
    ASSERT_TRUE(c.camera);
    OnBecomeLive* notifier = c.camera->GetComponent<OnBecomeLive>();
    ASSERT_NE(notifier, nullptr);
    RotateTo* turn = c.camera->GetComponent<RotateTo>();
    EXPECT_EQ(turn != nullptr, c.turns);
    EXPECT_EQ(notifier->HasExtention(), c.turns) << "the switch waits only for a turn";
    if (!turn) continue;
    // The notifier's live event starts the turn: raising it moves the camera off its pose.
    const Quat before = c.camera->transform().rotation();
    notifier->onBecomeLive.Invoke();
    engine.Step();
    EXPECT_GT(AngleBetween(c.camera->transform().rotation(), before), 0.01f);
  }
}

TEST_F(GameSceneTest, AHeadlessRunBringsTheFirstStageCameraOnWithoutErrors) {
  LogCapture log;
  GameRunner runner(Headless(240));  // 4 s: the switch and its turn take about 3.2 s
  ASSERT_TRUE(runner.Start());
  ASSERT_EQ(runner.Run(), 0);

  Scene& scene = runner.engine().scene();
  GameManager* game = scene.FindObjectOfType<GameManager>(true);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->lvlIdx, 0);
  // Level 1 starts with unpacking: its camera is on show, has finished its turn, and the pack
  // is playing its intro with the frame still inside.
  EXPECT_EQ(game->flowState(), GameManager::FlowState::Unpack);
  CameraDirector* director = CameraDirector::Main();
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(director->ActiveVirtualCamera(), game->unpackVC.get());
  EXPECT_FALSE(director->IsBlending());
  RotateTo* turn = game->unpackVC->GetComponent<RotateTo>();
  ASSERT_NE(turn, nullptr);
  EXPECT_LT(AngleBetween(game->unpackVC->transform().localRotation(), turn->target), 0.01f);
  ASSERT_TRUE(game->toyPack && game->frame);
  EXPECT_TRUE(game->toyPack->object().activeSelf());
  EXPECT_FALSE(game->frame->object().activeSelf());

  // The screen: the tutorial hint has faded in, the counter shows no money, the no-levels
  // pane is hidden.
  GUIManager* gui = GUIManager::self.get();
  ASSERT_NE(gui, nullptr);
  ASSERT_TRUE(gui->panelTutorial && gui->CanvasGroupTutorial && gui->PaneNoLevels);
  EXPECT_TRUE(gui->panelTutorial->activeSelf());
  EXPECT_FLOAT_EQ(gui->CanvasGroupTutorial->alpha, 1.0f);
  EXPECT_FALSE(gui->PaneNoLevels->activeSelf());
  ASSERT_TRUE(gui->panelMoney && gui->panelMoney->moneyText);
  EXPECT_EQ(gui->panelMoney->moneyText->text, "$ 0.0");

  EXPECT_EQ(Joined(log.Texts(LogLevel::Warning)), "");
  EXPECT_EQ(Joined(log.Texts(LogLevel::Error)), "");
}

TEST_F(GameSceneTest, TheOpeningShowsTheFirstStageAndNoOtherCameraGoesLive) {
  GameRunner runner(Headless(1));
  ASSERT_TRUE(runner.Start());
  Engine& engine = runner.engine();
  GameManager* game = engine.scene().FindObjectOfType<GameManager>(true);
  ASSERT_NE(game, nullptr);
  // Every stage camera's live event, as the frame it came in.
  std::vector<std::pair<std::string, uint64_t>> live;
  for (const Ref<VirtualCamera>& vc :
       {game->unpackVC, game->asmblVC, game->paintVC, game->shelfVC}) {
    ASSERT_TRUE(vc);
    OnBecomeLive* notifier = vc->GetComponent<OnBecomeLive>();
    ASSERT_NE(notifier, nullptr);
    const std::string name = vc->object().name();
    notifier->onBecomeLive.AddListener(
        [&live, name] { live.emplace_back(name, Time::frameCount()); });
  }

  engine.Step();
  CameraDirector* director = CameraDirector::Main();
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(director->ActiveVirtualCamera(), game->unpackVC.get());
  EXPECT_FALSE(director->IsBlending()) << "the opening cuts to the first stage's view";
  const Transform& shown = Camera::main()->transform();
  EXPECT_LT(glm::length(shown.position() - game->unpackVC->transform().position()), 1e-4f);
  EXPECT_LT(AngleBetween(shown.rotation(), game->unpackVC->transform().rotation()), 0.1f);

  engine.Run(120);  // through the unpack camera's turn
  EXPECT_EQ(live, (std::vector<std::pair<std::string, uint64_t>>{{"Unpack VC", 2}}));
}

TEST_F(GameSceneTest, TheBotPlaysEveryStageOfTheRobotsLevelAndTheNextLevelStarts) {
  LogCapture log;
  // The unpacking ends near 10 s, the assembly near 31 s, the painting and the win panel near
  // 58 s; then the camera moves to the shelf, where the run stops before the bot taps on.
  GameOptions options = Headless(3565);
  options.autoplay = true;
  options.width = 640;  // the painting panel and the palette fit on screen from here up
  options.height = 360;
  const std::filesystem::path scratch = FreshTestDir("tf_game_scene_");
  options.trace = (scratch / "trace.jsonl").string();
  GameRunner runner(options);
  ASSERT_TRUE(runner.Start());
  ASSERT_EQ(runner.Run(), 0);

  ASSERT_NE(runner.autoplay(), nullptr);
  EXPECT_EQ(runner.autoplay()->finishedStages(),
            (std::vector<std::string>{"Unpack", "Assemble", "Paint", "Win"}));
  EXPECT_GE(runner.autoplay()->taps(), 10) << "one tap per pin of the robot frame";
  EXPECT_EQ(log.Count("autoplay: Unpack finished"), 1u);
  EXPECT_EQ(log.Count("autoplay: Assemble finished"), 1u);
  EXPECT_EQ(log.Count("autoplay: Paint finished"), 1u);
  // Six parts go onto the stand; one drag before its parent was there flew back.
  EXPECT_EQ(runner.autoplay()->assembly().drags(), 7);
  EXPECT_EQ(runner.autoplay()->assembly().refused(), 1);
  EXPECT_EQ(log.Count("Drop not accepted"), 1u);
  // Two parts chosen by long presses, strokes in several colours, one reset.
  const PaintBot& painter = runner.autoplay()->paint();
  EXPECT_EQ(painter.chosen(), (std::vector<std::string>{"Body", "Head"}));
  EXPECT_EQ(painter.strokes(), 5);
  EXPECT_GE(painter.colours(), 2);
  EXPECT_EQ(painter.resets(), 1);

  Scene& scene = runner.engine().scene();
  GameManager* game = scene.FindObjectOfType<GameManager>(true);
  ASSERT_NE(game, nullptr);
  // The frame completed and went, the pack is hidden again, the effects are put away.
  EXPECT_FALSE(game->frame);
  EXPECT_EQ(scene.FindObjectOfType<ToyPartsFrame>(), nullptr);
  ASSERT_TRUE(game->toyPack);
  EXPECT_FALSE(game->toyPack->object().activeSelf());
  ASSERT_TRUE(VFXFullscreen::image);
  EXPECT_FALSE(VFXFullscreen::image->object().activeSelf());
  // The assembly stage is over: its groups are gone and the built robot flew to the painting
  // pose and made way for the robot to paint.
  ASSERT_TRUE(game->assemblyManager);
  EXPECT_FALSE(game->assemblyManager->enabled());
  EXPECT_EQ(scene.Find("Group 0"), nullptr);
  EXPECT_EQ(scene.FindObjectOfType<ToyDropZone>(), nullptr);
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_EQ(Camera::main()->transform().childCount(), 0u);
  // Painting is done and the painted robot stands on its shelf, the shelf camera on show.
  EXPECT_EQ(game->flowState(), GameManager::FlowState::Shop);
  EXPECT_EQ(game->lvlIdx, 0);
  ASSERT_TRUE(game->paintingManager && game->paintingManager->modelGo);
  ModelPaintManager& painting = *game->paintingManager;
  EXPECT_TRUE(painting.isComplete);
  EXPECT_FALSE(painting.enabled()) << "the finish put the manager away";
  EXPECT_EQ(painting.currentPartId, -1);
  SceneObject* robot = painting.modelGo.get();
  EXPECT_EQ(robot->name().rfind("Robot", 0), 0u) << robot->name();
  CameraDirector* director = CameraDirector::Main();
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(director->ActiveVirtualCamera(), game->shelfVC.get());
  EXPECT_FALSE(director->IsBlending());

  // The trace names the part being painted while it is chosen.
  std::ifstream trace(options.trace);
  std::set<std::string> traced;
  for (std::string line; std::getline(trace, line);) {
    const Json j = Json::parse(line);
    if (j.contains("paintPart") && j["paintPart"].is_string()) traced.insert(j["paintPart"]);
  }
  EXPECT_EQ(traced, (std::set<std::string>{"Body", "Head"}));

  // The last frame shows paint on the robot's head, which unpainted is a pale cream.
  SceneObject* head =
      robot->transform().Find("Head") ? &robot->transform().Find("Head")->object() : nullptr;
  ASSERT_NE(head, nullptr);
  const MeshRenderer* headLook = head->GetComponent<MeshRenderer>();
  ASSERT_NE(headLook, nullptr);
  const Bounds b = headLook->bounds();
  Vec2 lo{1e9f}, hi{-1e9f};
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner = b.center + b.extents * Vec3{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f,
                                                    i & 4 ? 1.0f : -1.0f};
    const Vec3 p = Camera::main()->WorldToScreenPoint(corner);
    lo = glm::min(lo, Vec2{p.x, p.y});
    hi = glm::max(hi, Vec2{p.x, p.y});
  }
  ASSERT_NE(runner.device(), nullptr);
  const int x0 = std::max(0, static_cast<int>(lo.x)), y0 = std::max(0, static_cast<int>(lo.y));
  const int w = std::min(options.width, static_cast<int>(hi.x) + 1) - x0;
  const int h = std::min(options.height, static_cast<int>(hi.y) + 1) - y0;
  ASSERT_GT(w, 4);
  ASSERT_GT(h, 4);
  std::vector<uint8_t> rgba;
  runner.device()->SetRenderTarget(nullptr);
  ASSERT_TRUE(runner.device()->ReadPixels(x0, y0, w, h, rgba));
  // The bot's last stroke is red: red well above green and blue (the cream base, the shelf
  // behind and the yellow income label all fail that).
  int painted = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    if (rgba[i] - std::max(rgba[i + 1], rgba[i + 2]) > 80) ++painted;
  EXPECT_GE(painted, 10) << painted << " of " << w * h << " pixels on the head";

  // A tap on the shop once the robot has been on show a moment starts the next level, the
  // duck's, which opens on its painting stage; the robot stays on its shelf.
  for (int i = 0; i < 240 && game->lvlIdx == 0; ++i)
    ASSERT_TRUE(runner.RunFrame());
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(runner.RunFrame());
  EXPECT_EQ(game->lvlIdx, 1);
  EXPECT_NE(game->flowState(), GameManager::FlowState::Shop);
  EXPECT_EQ(log.Count("autoplay: Win finished"), 1u);
  // The bot sums the level up as its toy goes on the shelf.
  EXPECT_EQ(log.Count("autoplay: level 1 finished (Unpack, Assemble, Paint, Win); money 50, "
                      "income 2 a second"),
            1u);
  EXPECT_EQ(log.Count("autoplay: Shop finished"), 1u);
  EXPECT_EQ(runner.autoplay()->finishedStages(),
            (std::vector<std::string>{"Unpack", "Assemble", "Paint", "Win", "Shop"}));
  EXPECT_TRUE(robot->activeInHierarchy());
  ASSERT_TRUE(game->toyShop);
  EXPECT_EQ(game->toyShop->incomeRef.size(), 1u);

  EXPECT_EQ(Joined(log.Texts(LogLevel::Warning)), "");
  EXPECT_EQ(Joined(log.Texts(LogLevel::Error)), "");
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
}

}  // namespace
}  // namespace tf
