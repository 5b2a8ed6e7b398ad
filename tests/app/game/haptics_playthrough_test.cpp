// Buzzes as a player feels them: the bot plays the robot's level headless with the null haptics
// device, which records each vibration asked for. A pin freed, a part attached and each star
// filling buzz for as long as the scene's cues say, once per event; nothing else buzzes, and
// with the Haptics toggle off nothing does.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/Registration.h"
#include "app/game/GameRunner.h"
#include "core/Log.h"
#include "engine/audio/Haptics.h"
#include "engine/audio/SoundCues.h"
#include "engine/scene/Scene.h"
#include "flow/GameManager.h"
#include "levels/LevelData.h"
#include "support/GameStatics.h"
#include "ui/StarsManager.h"
#include "unpack/ToyPartsFrame.h"
#include "unpack/ToyPin.h"

namespace tf {
namespace {

// The robot's level from unpacking to the win panel's stars, and the shop.
constexpr int kFrames = 3565;

class HapticsPlaythroughTest : public ::testing::Test {
 protected:
  HapticsPlaythroughTest() {
    RegisterAllComponents();
    ResetGameStatics();
  }
  ~HapticsPlaythroughTest() override { ResetGameStatics(); }

  static GameOptions Options(int frames) {
    GameOptions options;
    options.headless = true;
    options.autoplay = true;
    options.frames = frames;
    options.width = 640;
    options.height = 360;
    return options;
  }
};

TEST_F(HapticsPlaythroughTest, APinFreedAPartAttachedAndEachStarBuzzOnce) {
  LogCapture log;
  GameRunner runner(Options(kFrames));
  ASSERT_TRUE(runner.Start());
  auto* device = dynamic_cast<NullHapticsDevice*>(runner.haptics().device());
  ASSERT_NE(device, nullptr) << "a headless run buzzes through the null device";
  Scene& scene = runner.engine().scene();
  const GameManager* game = scene.FindObjectOfType<GameManager>(true);
  ASSERT_NE(game, nullptr);
  int pins = 0;
  for (const TemplateRef& frameRef : game->levels.at(0).get()->frames)
    pins += static_cast<int>(frameRef.get()->GetComponentsInChildren<ToyPin>(true).size());
  const StarsManager* row = scene.FindObjectOfType<StarsManager>(true);
  ASSERT_NE(row, nullptr);
  // How long each event buzzes is the scene's data.
  std::map<std::string, int> length;
  for (const SoundCues::Cue& cue : scene.FindObjectOfType<SoundCues>(true)->cues)
    length[cue.event] = cue.vibrate;

  for (int i = 0; i < kFrames; ++i)
    ASSERT_TRUE(runner.RunFrame(i == kFrames - 1));
  ASSERT_EQ(log.Count("autoplay: Win finished"), 1u) << "the bot finished the level";
  const int drags = runner.autoplay()->assembly().drags();
  const int refused = runner.autoplay()->assembly().refused();

  struct Row {
    const char* event;
    int count;
  };
  const Row rows[] = {
      {"unpack.pinTap", pins},
      {"assembly.attach", drags - refused},
      {"win.star", static_cast<int>(row->stars.size())},
  };
  size_t total = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.event);
    EXPECT_GT(r.count, 0);
    EXPECT_EQ(device->count(r.event), r.count);
    EXPECT_GT(length[r.event], 0) << "the cue buzzes";
    total += static_cast<size_t>(r.count);
  }
  EXPECT_EQ(device->total(), total) << "no other event buzzes";
  for (size_t i = 0; i < device->kept(); ++i)
    EXPECT_EQ(device->buzz(i).milliseconds, length[std::string(device->buzz(i).name())])
        << device->buzz(i).name();
}

TEST_F(HapticsPlaythroughTest, WithTheHapticsToggleOffNothingBuzzes) {
  LogCapture log;
  GameRunner runner(Options(kFrames));
  ASSERT_TRUE(runner.Start());
  auto* device = dynamic_cast<NullHapticsDevice*>(runner.haptics().device());
  ASSERT_NE(device, nullptr);
  runner.haptics().SetOn(false);
  for (int i = 0; i < kFrames; ++i)
    ASSERT_TRUE(runner.RunFrame(i == kFrames - 1));
  ASSERT_EQ(log.Count("autoplay: Win finished"), 1u) << "pins, parts and stars were all there";
  EXPECT_EQ(device->total(), 0u);
  EXPECT_TRUE(runner.audio().soundOn()) << "the sound is a switch of its own";
}

}  // namespace
}  // namespace tf
