// The autoplay bot on the first level of the game scene, headless: it waits for the frame to
// come out of the pack, taps every pin through injected pointer input, and reports the
// unpacking stage finished when the level flow moves on; an assembly stage that ends before the
// bot has made a move in it passes without a report.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "app/game/Autoplay.h"
#include "app/game/Options.h"
#include "assembly/AssemblyManager.h"
#include "assembly/ToyPartsAssembly.h"
#include "core/Log.h"
#include "engine/cameras/CameraServices.h"
#include "engine/data/AssetStore.h"
#include "engine/data/SceneFile.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/EventSystem.h"
#include "flow/GameManager.h"
#include "levels/LevelData.h"
#include "support/GameStatics.h"
#include "unpack/ToyPartsFrame.h"
#include "unpack/ToyPin.h"
#include "vfx/VFXLight.h"
#include "vfx/VFXLights.h"
#include "vfx/VFXPanel.h"

namespace tf {
namespace {

void ResetProcessState() {
  ResetGameStatics();
}

TEST(AutoplayOption, IsOffUnlessAsked) {
  std::string error;
  EXPECT_FALSE(ParseGameOptions({}, error)->autoplay);
  EXPECT_TRUE(ParseGameOptions({"--headless", "--autoplay"}, error)->autoplay);
}

// Level 1 of the game scene with its robot frame, the unpacking stage, and an assembly stage
// of a stand and one piece that stays on screen until it is reported done. The frame template
// is brought in through a template field of a holder object that never wakes.
GameManager* SetUpFirstLevel(Engine& engine, const AssetStore& assets) {
  const LoadResult loaded = LoadSceneFile(engine.scene(), assets, "scenes/game.json");
  EXPECT_TRUE(loaded) << loaded.error;
  GameManager* flow = engine.scene().FindObjectOfType<GameManager>(true);
  if (!flow || flow->lvlIdx != 0 || flow->levels.empty()) {
    ADD_FAILURE() << "the game scene has no first level";
    return nullptr;
  }
  const LoadResult holder = LoadSceneText(engine.scene(), assets, R"({"objects": [
      {"id": "holder", "name": "Frame Holder", "active": false, "components": [
        {"type": "ToyPin", "id": "holder.pin",
         "fields": {"endsEffects": [{"template": "templates/frame_robot.json"}]}}]}]})",
                                          "holder.json");
  if (!holder) {
    ADD_FAILURE() << holder.error;
    return nullptr;
  }
  LevelData level = *flow->levels[0];
  level.frames = holder.roots[0]->GetComponent<ToyPin>()->endsEffects;
  level.stages = LevelData::Stage::Unpack | LevelData::Stage::Assemble | LevelData::Stage::Paint;
  Scene& scene = engine.scene();
  auto layout = std::make_shared<ToyPartsAssembly>();
  layout->parts.resize(2);
  layout->parts[0].prefab = TemplateRef{scene.CreateObject("Stand", &scene.templateRoot())};
  layout->parts[0].childsId = {1};
  layout->parts[1].prefab = TemplateRef{scene.CreateObject("Piece", &scene.templateRoot())};
  layout->parts[1].parentIds = {0};
  layout->order = {1};
  level.partsAssembly = layout;
  flow->levels[0] = std::make_shared<LevelData>(level);
  return flow;
}

struct GameEngine {
  GameEngine() {
    AttachInput(engine);
    AttachPhysics(engine);
    AttachUi(engine);
    AttachCameraServices(engine);
    AttachSdkServices(engine);
  }
  Engine engine;
};

TEST(AutoplayRun, TapsEveryPinOfTheFirstLevelAndFinishesTheUnpackingStage) {
  ResetProcessState();
  RegisterAllComponents();
  const AssetStore assets(DefaultAssetsRoot());
  LogCapture log;
  {
    GameEngine game;
    Engine& engine = game.engine;
    GameManager* flow = SetUpFirstLevel(engine, assets);
    ASSERT_NE(flow, nullptr);

    Autoplay bot;
    bot.Attach();
    size_t pins = 0;
    const bool done = engine.RunUntil(
        [&] {
          if (const ToyPartsFrame* frame = engine.scene().FindObjectOfType<ToyPartsFrame>())
            pins = frame->pins.size();
          return !bot.finishedStages().empty();
        },
        60 * 60);
    ASSERT_TRUE(done) << "flow state: " << flow->flowState();
    EXPECT_EQ(bot.finishedStages().front(), "Unpack");
    EXPECT_EQ(log.Count("autoplay: Unpack finished"), 1u);
    // One tap per pin: every pin came out at the first try.
    EXPECT_GT(pins, 0u);
    EXPECT_EQ(static_cast<size_t>(bot.taps()), pins);
    EXPECT_EQ(engine.scene().FindObjectOfType<ToyPartsFrame>(), nullptr);
    EXPECT_NE(flow->flowState(), GameManager::FlowState::Unpack);

    // The assembly stage ends before the bot reaches for a part (it waits for the group to
    // settle) and the flow moves on to painting: no line for a stage the bot took no part in.
    ASSERT_TRUE(engine.RunUntil(
        [&] { return flow->flowState() == GameManager::FlowState::Assemble; }, 60 * 10))
        << "flow state: " << flow->flowState();
    engine.Run(30);  // half a second of the assembly stage on screen
    ASSERT_TRUE(flow->assemblyManager);
    const int tapsBefore = bot.taps();
    flow->assemblyManager->onComplete.Invoke();
    ASSERT_TRUE(engine.RunUntil([&] { return flow->flowState() == GameManager::FlowState::Paint; },
                                60 * 10))
        << "flow state: " << flow->flowState();
    engine.Run(2);
    EXPECT_EQ(bot.taps(), tapsBefore);
    EXPECT_EQ(bot.finishedStages(), std::vector<std::string>{"Unpack"});
    EXPECT_EQ(log.Count("autoplay: Assemble finished"), 0u);
    EXPECT_EQ(log.Count("autoplay: Switch finished"), 0u);
  }
  ResetProcessState();
}

// The web page's test performs the bot's moves as real touches: with an output set, the moves
// go there, each naming the pin it aims at, and nothing reaches the input system by itself.
TEST(AutoplayRun, WithAnOutputTheMovesGoThereNamingThePinsTheyAimAt) {
  ResetProcessState();
  RegisterAllComponents();
  const AssetStore assets(DefaultAssetsRoot());
  LogCapture log;
  for (const bool relay : {false, true}) {
    SCOPED_TRACE(relay ? "moves relayed to the input" : "moves held back");
    GameEngine game;
    Engine& engine = game.engine;
    ASSERT_NE(SetUpFirstLevel(engine, assets), nullptr);
    struct Move {
      PointerEvent event;
      std::string target;
    };
    std::vector<Move> moves;
    Autoplay bot;
    bot.SetOutput([&](const PointerEvent& move, std::string_view target) {
      moves.push_back({move, std::string(target)});
      if (relay) InputSystem::Of(engine).Feed(move);
    });
    bot.Attach();
    std::set<std::string> pins;  // every pin the frame has had
    const bool done = engine.RunUntil(
        [&] {
          if (const ToyPartsFrame* frame = engine.scene().FindObjectOfType<ToyPartsFrame>()) {
            for (const Ref<ToyPin>& pin : frame->pins)
              if (pin) pins.insert(pin->name());
          }
          return !bot.finishedStages().empty();
        },
        relay ? 60 * 60 : 60 * 20);
    ASSERT_FALSE(moves.empty());
    std::set<std::string> pressed;
    for (const Move& m : moves) {
      EXPECT_EQ(pins.count(m.target), 1u) << m.target;
      if (m.event.kind == PointerEvent::Kind::Down) pressed.insert(m.target);
    }
    if (relay) {
      ASSERT_TRUE(done);
      EXPECT_EQ(bot.finishedStages().front(), "Unpack");
      EXPECT_EQ(pressed, pins) << "every pin pressed";
      EXPECT_EQ(static_cast<size_t>(bot.taps()), pins.size()) << "each at the first try";
    } else {
      // Twenty seconds of taps that never arrive: the frame is still full.
      EXPECT_FALSE(done);
      EXPECT_GT(bot.taps(), 0);
      const ToyPartsFrame* frame = engine.scene().FindObjectOfType<ToyPartsFrame>();
      ASSERT_NE(frame, nullptr);
      for (const Ref<ToyPin>& pin : frame->pins) {
        ASSERT_TRUE(pin);
        const Collider* c = pin->GetComponent<Collider>();
        EXPECT_TRUE(c && c->enabled()) << pin->name() << " came out";
      }
    }
  }
  ResetProcessState();
}

}  // namespace
}  // namespace tf
