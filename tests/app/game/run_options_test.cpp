// Options of a game run that reach into play: starting at a chosen level, the social SDK's
// cover played from an input script, and how the scene is drawn (the scene's FrameQuality and
// the command line's anti-aliasing and render scale).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Registration.h"
#include "app/game/GameRunner.h"
#include "core/Log.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/sdk/Sdk.h"
#include "engine/time/Time.h"
#include "flow/GameManager.h"
#include "paint/ModelPaintManager.h"
#include "unpack/ToyPack.h"
#include "unpack/ToyPartsFrame.h"

namespace tf {
namespace {

// Runs the game headless in this process with chosen GameOptions and looks at what comes out: the
// device's sizes, the state of the level flow, the error log or the game's clock. The tests take
// 320x180 options from Headless, change a field or two and hand them to a GameRunner, whose Start
// must succeed before frames are run. The SDK's state is static and outlives a runner, so the
// fixture resets it on both sides of a test. A LogCapture is made before the runner so that it
// hears what Start reports.
class RunOptionsTest : public ::testing::Test {
 protected:
  RunOptionsTest() {
    RegisterAllComponents();
    Reset();
    std::filesystem::create_directories(dir_);
  }
  ~RunOptionsTest() override {
    Reset();
    // The overload with an error code does not throw on a file system error; an exception leaving
    // a destructor would end the whole test process.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  static void Reset() { Sdk::ResetToOffline(); }

  static GameOptions Headless() {
    GameOptions options;  // the game's own scene
    options.headless = true;
    options.width = 320;
    options.height = 180;
    return options;
  }

  std::string WriteScript(const std::string& text) {
    const auto path = dir_ / "input.json";
    // The unnamed stream closes at the end of this statement, so the text is written out before a
    // runner opens the path. A second call in one test replaces the first script.
    std::ofstream(path) << text;
    return path.string();
  }

  // One folder per process: test runs of several builds may share the machine.
  std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                               ("toyforge_run_options_" + std::to_string(::getpid()));
};

TEST_F(RunOptionsTest, TheSceneIsDrawnAsItsFrameQualitySaysUnlessTheCommandLineChooses) {
  struct Case {
    std::optional<Antialiasing> antialiasing;
    std::optional<float> renderScale;
    Antialiasing expected;  // on this machine's software rasteriser
    int sceneWidth, sceneHeight;
  };
  // The game's scene asks for FXAA on a software rasteriser, at full resolution.
  const Case cases[] = {
      {std::nullopt, std::nullopt, Antialiasing::Fxaa, 320, 180},
      {Antialiasing::Msaa4, std::nullopt, Antialiasing::Msaa4, 320, 180},
      {Antialiasing::Off, 0.5f, Antialiasing::Off, 160, 90},
  };
  for (const Case& c : cases) {
    GameOptions options = Headless();
    options.antialiasing = c.antialiasing;
    options.renderScale = c.renderScale;
    GameRunner runner(options);
    ASSERT_TRUE(runner.Start());
    GlRenderDevice* device = runner.device();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->softwareRasteriser()) << "these runs draw on Mesa's llvmpipe";
    EXPECT_EQ(device->antialiasing(), c.expected);
    // With a render scale of 0.5 the scene is 320 * 0.5 = 160 by 180 * 0.5 = 90, while the screen
    // below stays 320 wide.
    EXPECT_EQ(device->sceneWidth(), c.sceneWidth);
    EXPECT_EQ(device->sceneHeight(), c.sceneHeight);
    EXPECT_EQ(device->screenWidth(), 320) << "the screen (and the interface on it) keeps its size";
    ASSERT_TRUE(runner.RunFrame());
    EXPECT_EQ(device->lastFrameStats().scenePresents, 1);
  }
}

TEST_F(RunOptionsTest, LevelTwoStartsTheSecondLevel) {
  GameOptions options = Headless();
  options.level = 2;  // the duck
  GameRunner runner(options);
  ASSERT_TRUE(runner.Start());
  Engine& engine = runner.engine();
  GameManager* game = engine.scene().FindObjectOfType<GameManager>(true);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(
      engine.RunUntil([&] { return game->flowState() == GameManager::FlowState::Unpack; }, 600))
      << "state " << game->flowState();
  EXPECT_EQ(game->lvlIdx, 1) << "levels count from 0 in play";
  ASSERT_TRUE(game->currentLvl);
  EXPECT_EQ(game->currentLvl.get(), game->levels[1].get());
  ASSERT_TRUE(game->frame);
  // rfind with start 0 can match only at the beginning, so this is a prefix test: more text may
  // follow "Duck Frame".
  EXPECT_EQ(game->frame->object().name().rfind("Duck Frame", 0), 0u)
      << game->frame->object().name();
}

TEST_F(RunOptionsTest, ALevelTheSceneDoesNotHaveIsRefusedBeforeAnyFrame) {
  struct Case {
    int level;
    std::string message;
  } cases[] = {
      {7, "--level 7: scenes/game.json has 6 levels (1 to 6)"},
      {1000, "--level 1000: scenes/game.json has 6 levels (1 to 6)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    LogCapture log;
    GameOptions options = Headless();
    options.level = c.level;
    GameRunner runner(options);
    EXPECT_FALSE(runner.Start());
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.message});
    EXPECT_EQ(Time::frameCount(), 0u);
    // The fixture's constructor runs once per test, not per case, so the SDK is reset here for the
    // next case.
    Reset();
  }
}

TEST_F(RunOptionsTest, ALevelInASceneWithoutTheFlowIsRefused) {
  LogCapture log;
  GameOptions options = Headless();
  options.scene = "scenes/demo.json";
  // Level 1 is in range for the game's own scene, so the refusal comes from this scene having no
  // flow.
  options.level = 1;
  GameRunner runner(options);
  EXPECT_FALSE(runner.Start());
  EXPECT_EQ(log.Texts(LogLevel::Error),
            std::vector<std::string>{"--level 1: scenes/demo.json has no level flow"});
}

// Game time, frame by frame, of a run of the game with this input script.
std::vector<double> GameTimes(const GameOptions& options, int frames) {
  GameRunner runner(options);
  // EXPECT, because a failed ASSERT returns without a value and this function has to return one.
  EXPECT_TRUE(runner.Start());
  std::vector<double> times;
  for (int i = 0; i < frames; ++i) {
    runner.engine().Step();
    times.push_back(Time::timeAsDouble());
  }
  return times;
}

TEST_F(RunOptionsTest, AScriptedCoverStopsGameTimeForItsFrames) {
  LogCapture log;
  GameOptions options = Headless();
  options.inputScript = WriteScript(R"({"steps": [
      {"frame": 30, "action": "cover", "frames": 20},
      {"frame": 70, "action": "cover", "frames": 1}]})");
  const std::vector<double> t = GameTimes(options, 90);
  const double dt = options.fixedDelta;
  // times[i] is the game time after frame i + 1.
  auto step = [&](int frame) { return t[frame - 1] - t[frame - 2]; };
  for (int frame = 2; frame <= 90; ++frame) {
    SCOPED_TRACE(frame);
    // A cover asked for at frame 30 holds from the next frame: 31 to 50 are its 20 frames, and the
    // one-frame cover at 70 holds 71.
    const bool covered = (frame >= 31 && frame <= 50) || frame == 71;
    EXPECT_NEAR(step(frame), covered ? 0.0 : dt, 1e-9);
  }
  // The 20 + 1 covered frames leave 69 of the 90 to move the clock.
  EXPECT_NEAR(t.back(), (90 - 21) * dt, 1e-6);
  EXPECT_EQ(log.Count("Input script: the social SDK covers the game for 20 frames"), 1u);
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{});
}

TEST_F(RunOptionsTest, ACoverBeforeTheGameStartsTheSdkIsReportedAndTimeRuns) {
  LogCapture log;
  GameOptions options = Headless();
  options.inputScript = WriteScript(R"({"steps": [{"frame": 1, "action": "cover", "frames": 5}]})");
  const std::vector<double> t = GameTimes(options, 10);
  // Ten full steps in ten frames: the refused cover stops none of them.
  EXPECT_NEAR(t.back(), 10 * options.fixedDelta, 1e-6);
  EXPECT_EQ(log.Texts(LogLevel::Error),
            std::vector<std::string>{
                "Input script: the social SDK has not been started, so no cover (frame 1)"});
}

}  // namespace
}  // namespace tf
