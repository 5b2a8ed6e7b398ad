// The game's sounds as a player hears them: the bot plays the robot's level headless, where the
// null audio device hears every effect the game starts. Each game event plays its effect as
// often as the event happens, the brushing loop sounds exactly while a stroke is painted, the
// trace lists what started in each frame, and a muted run is silent and otherwise the same run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "app/game/GameRunner.h"
#include "core/Log.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/types/Json.h"
#include "engine/ui/Button.h"
#include "flow/GameManager.h"
#include "levels/LevelData.h"
#include "paint/ColorsManager.h"
#include "support/GameStatics.h"
#include "support/TestDir.h"
#include "ui/StarsManager.h"
#include "unpack/ToyPartsFrame.h"
#include "unpack/ToyPin.h"

namespace tf {
namespace {

// The unpacking, assembly, painting and win panel of the robot's level, and the robot put on
// its shelf (as the bot's playthrough test runs it).
constexpr int kFrames = 3565;

bool Looping(const NullAudioDevice& device, Effect effect) {
  for (int v = 0; v < kLoopVoices; ++v) {
    Effect e{};
    if (device.looping(v, &e) && e == effect) return true;
  }
  return false;
}

struct Playthrough {
  std::vector<std::string> trace;  // the trace's lines
  std::map<Effect, int> heard;     // what the null device heard, by effect
  int commands = 0;                // commands the device received
  int taps = 0, drags = 0, refused = 0, strokes = 0;
  int pins = 0, freedParts = 0, colourPicks = 0, buttonClicks = 0, stars = 0;
  int loopStarts = 0;          // frames in which the brushing loop began
  int loopWithoutPointer = 0;  // frames it sounded with no pointer held
  bool loopAtEnd = true;
};

class SoundPlaythroughTest : public ::testing::Test {
 protected:
  SoundPlaythroughTest() {
    RegisterAllComponents();
    ResetGameStatics();
  }
  ~SoundPlaythroughTest() override { ResetGameStatics(); }

  static Playthrough Play(bool mute) {
    ResetGameStatics();
    LogCapture log;
    GameOptions options;
    options.headless = true;
    options.autoplay = true;
    options.mute = mute;
    options.frames = kFrames;
    options.width = 640;
    options.height = 360;
    const std::filesystem::path scratch = FreshTestDir("tf_sound_playthrough_");
    options.trace = (scratch / "trace.jsonl").string();
    Playthrough p;
    {
      GameRunner runner(options);
      EXPECT_TRUE(runner.Start());
      auto* device = dynamic_cast<NullAudioDevice*>(runner.audio().device());
      EXPECT_NE(device, nullptr) << "a headless run plays through the null device";
      if (!device) return p;
      Scene& scene = runner.engine().scene();
      // What the game does, seen from its own events: colours picked, buttons clicked.
      std::vector<ScopedConnection> watch;
      for (ColorsManager* palette : scene.FindObjectsOfType<ColorsManager>(true))
        watch.push_back(palette->onColorPicked.Connect([&p](Color) { ++p.colourPicks; }));
      for (Button* button : scene.FindObjectsOfType<Button>(true))
        watch.push_back(button->onClick.Connect([&p] { ++p.buttonClicks; }));
      const GameManager* game = scene.FindObjectOfType<GameManager>(true);
      EXPECT_NE(game, nullptr);
      if (!game) return p;
      const LevelData& level = *game->levels.at(0).get();
      for (const TemplateRef& frameRef : level.frames) {
        const SceneObject* frame = frameRef.get();
        p.pins += static_cast<int>(frame->GetComponentsInChildren<ToyPin>(true).size());
        p.freedParts += static_cast<int>(frame->GetComponent<ToyPartsFrame>()->parts.size());
      }
      if (const StarsManager* row = scene.FindObjectOfType<StarsManager>(true))
        p.stars = static_cast<int>(row->stars.size());

      bool was = false;
      for (int i = 0; i < kFrames; ++i) {
        EXPECT_TRUE(runner.RunFrame(i == kFrames - 1));
        const bool now = Looping(*device, Effect::PaintLoop);
        if (now && !was) ++p.loopStarts;
        if (now && !Input::GetMouseButton(0)) ++p.loopWithoutPointer;
        was = now;
      }
      p.loopAtEnd = was;
      for (int e = 0; e < kEffectCount; ++e)
        p.heard[static_cast<Effect>(e)] = device->started(static_cast<Effect>(e));
      p.commands = device->commands();
      p.taps = runner.autoplay()->taps();
      p.drags = runner.autoplay()->assembly().drags();
      p.refused = runner.autoplay()->assembly().refused();
      p.strokes = runner.autoplay()->paint().strokes();
      EXPECT_EQ(log.Count("autoplay: Win finished"), 1u) << "the bot finished the level";
    }
    std::ifstream in(options.trace);
    for (std::string line; std::getline(in, line);)
      p.trace.push_back(line);
    return p;
  }
};

TEST_F(SoundPlaythroughTest, EachGameEventPlaysItsEffectAndAMutedRunIsTheSameRunInSilence) {
  const Playthrough heard = Play(false);
  ASSERT_EQ(heard.trace.size(), static_cast<size_t>(kFrames));

  // Event, effect, how often the event happened in the run.
  struct Row {
    const char* event;
    Effect effect;
    int count;
  };
  const Row rows[] = {
      {"the pack opens", Effect::PackOpen, 1},
      {"a pin is tapped", Effect::PinTap, heard.pins},
      {"a part falls free of its pins", Effect::PartFree, heard.freedParts},
      {"a part is picked up", Effect::PickUp, heard.drags},
      {"a part is attached", Effect::Attach, heard.drags - heard.refused},
      {"a drop is refused", Effect::Refuse, heard.refused},
      {"a stroke is painted", Effect::PaintLoop, heard.strokes},
      {"a colour is picked", Effect::Palette, heard.colourPicks},
      {"a button is clicked", Effect::Button, heard.buttonClicks},
      {"the toy is finished", Effect::Jingle, 1},
      {"a star fills", Effect::Star, heard.stars},
      {"the shop pays for the toy", Effect::Coins, 1},
      {"the game starts", Effect::Music, 1},
  };
  EXPECT_EQ(heard.taps, heard.pins) << "the bot taps each pin once";
  EXPECT_GE(heard.pins, 10);
  EXPECT_GE(heard.colourPicks, 2);
  EXPECT_GE(heard.buttonClicks, 3);
  EXPECT_EQ(heard.stars, 4);
  for (const Row& row : rows)
    EXPECT_EQ(heard.heard.at(row.effect), row.count) << row.event << ": " << EffectName(row.effect);

  // The brushing loop sounds once per stroke, only while the pointer is down, and is off once
  // the painting is over.
  EXPECT_EQ(heard.loopStarts, heard.strokes);
  EXPECT_EQ(heard.loopWithoutPointer, 0);
  EXPECT_FALSE(heard.loopAtEnd);

  // The trace lists every effect that started, in the frame it started, and nothing more.
  std::map<std::string, int> traced;
  for (const std::string& line : heard.trace) {
    const Json j = Json::parse(line);
    if (!j.contains("sounds")) continue;
    EXPECT_FALSE(j["sounds"].empty()) << "a frame that started nothing lists no sounds";
    for (const Json& name : j["sounds"])
      ++traced[name.get<std::string>()];
  }
  for (const Row& row : rows)
    EXPECT_EQ(traced[std::string(EffectName(row.effect))], row.count) << row.event;

  // Muted: the device is told nothing, and the run is the same frame for frame.
  const Playthrough muted = Play(true);
  EXPECT_EQ(muted.commands, 0);
  ASSERT_EQ(muted.trace.size(), heard.trace.size());
  for (size_t i = 0; i < heard.trace.size(); ++i) {
    Json a = Json::parse(heard.trace[i]);
    const Json b = Json::parse(muted.trace[i]);
    EXPECT_FALSE(b.contains("sounds")) << "frame " << i + 1;
    a.erase("sounds");
    ASSERT_EQ(a, b) << "frame " << i + 1;
  }
}

}  // namespace
}  // namespace tf
