// The audio layer: scene data maps game events to effects, the null device hears what would
// play and the frame lists it, the mute switches silence what they name and nothing else,
// loops start and stop with what holds them, repeated sounds vary a little but the same way
// every run, and the synthesised effects are real sounds. (The OpenAL device is tried in the
// game's own runs: tests/app/game/sound_device_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Effects.h"
#include "engine/audio/SoundCues.h"
#include "engine/loop/Engine.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace tf {
namespace {

// Keeps every command, for the tests that look at pitch and gain.
class RecordingDevice final : public AudioDevice {
 public:
  explicit RecordingDevice(std::vector<AudioCommand>& out) : out_(out) {}
  void Submit(const AudioCommand& command) override { out_.push_back(command); }

 private:
  std::vector<AudioCommand>& out_;
};

struct Game {
  Engine engine;
  NullAudioDevice* device = nullptr;  // owned by the audio system
  SoundCues* cues = nullptr;

  explicit Game(bool attach = true) {
    if (attach) {
      AttachAudio(engine);
      auto null = std::make_unique<NullAudioDevice>();
      device = null.get();
      AudioSystem::Of(engine).SetDevice(std::move(null));
    }
    cues = engine.scene().CreateObject("Sound Cues")->AddComponent<SoundCues>();
    cues->cues = {
        {"pin.tap", "pin", 0.8f}, {"toy.done", "jingle", 1.0f}, {"stroke", "paint", 0.4f}};
    cues->music = "music";
  }
  AudioSystem& audio() { return AudioSystem::Of(engine); }
};

TEST(Audio, AnEventPlaysTheEffectItsCueNamesAndTheFrameListsIt) {
  Game game;
  game.engine.Step();  // the cues' first frame starts the music
  EXPECT_EQ(game.device->started(Effect::Music), 1);
  EXPECT_TRUE(game.device->looping(kMusicVoice));

  game.engine.Step();
  Audio::Cue("pin.tap");
  Audio::Cue("toy.done");
  Audio::Cue("pin.tap");
  Audio::Cue("nobody.listens");  // no cue: nothing
  const auto listed = game.audio().startedThisFrame();
  EXPECT_EQ(std::vector<Effect>(listed.begin(), listed.end()),
            (std::vector<Effect>{Effect::PinTap, Effect::Jingle, Effect::PinTap}));
  EXPECT_EQ(game.device->started(Effect::PinTap), 2);
  EXPECT_EQ(game.device->started(Effect::Jingle), 1);
  EXPECT_EQ(game.device->totalStarted(), 4);

  game.engine.Step();
  EXPECT_TRUE(game.audio().startedThisFrame().empty()) << "each frame lists its own";
}

TEST(Audio, WithoutCuesOrAnAudioSystemAnEventIsSilent) {
  Game bare(false);  // no audio system attached
  bare.engine.Step();
  Audio::Cue("pin.tap");
  Audio::Hold("stroke", true);
  EXPECT_EQ(AudioSystem::Current(), nullptr);

  Game game;
  game.engine.scene().Destroy(&game.cues->object());
  game.engine.Step();
  Audio::Cue("pin.tap");
  EXPECT_EQ(game.device->started(Effect::PinTap), 0);
}

TEST(Audio, AHeldLoopStartsOnceAndStopsWhenLetGo) {
  Game game;
  game.engine.Step();
  Effect effect{};
  for (int round = 1; round <= 2; ++round) {
    for (int frame = 0; frame < 5; ++frame) {
      Audio::Hold("stroke", true);
      game.engine.Step();
    }
    EXPECT_EQ(game.device->started(Effect::PaintLoop), round) << "one start per hold";
    bool found = false;
    for (int v = 1; v < kLoopVoices; ++v)
      found = found || (game.device->looping(v, &effect) && effect == Effect::PaintLoop);
    EXPECT_TRUE(found);
    Audio::Hold("stroke", false);
    Audio::Hold("stroke", false);
    for (int v = 1; v < kLoopVoices; ++v)
      EXPECT_FALSE(game.device->looping(v)) << "voice " << v;
  }
  EXPECT_TRUE(game.device->looping(kMusicVoice)) << "the music plays on";

  // A loop still held when its cues go away stops with them.
  Audio::Hold("stroke", true);
  game.engine.scene().Destroy(&game.cues->object());
  game.engine.Step();
  for (int v = 0; v < kLoopVoices; ++v)
    EXPECT_FALSE(game.device->looping(v)) << "voice " << v;
}

TEST(Audio, EachSwitchSilencesWhatItNamesAndTurnedBackOnTheLoopsResume) {
  struct Case {
    bool muted, soundOn, musicOn;
    bool effectHeard, musicHeard;
  };
  const Case cases[] = {
      {false, true, true, true, true},     {true, true, true, false, false},
      {false, false, true, false, true},   {false, true, false, true, false},
      {false, false, false, false, false}, {true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "muted " << c.muted << ", sound " << c.soundOn << ", music " << c.musicOn);
    Game game;
    game.audio().SetMuted(c.muted);
    game.audio().SetSoundOn(c.soundOn);
    game.audio().SetMusicOn(c.musicOn);
    game.engine.Step();
    Audio::Cue("pin.tap");
    Audio::Hold("stroke", true);
    EXPECT_EQ(game.device->started(Effect::PinTap), c.effectHeard ? 1 : 0);
    EXPECT_EQ(game.device->started(Effect::PaintLoop), c.effectHeard ? 1 : 0);
    EXPECT_EQ(game.device->looping(kMusicVoice), c.musicHeard);
    const auto listed = game.audio().startedThisFrame();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), Effect::PinTap), c.effectHeard ? 1 : 0)
        << "what is silenced is not listed";
    if (c.muted) {
      EXPECT_EQ(game.device->commands(), 0);
    }

    // Everything back on: the music and the held stroke sound again; the tap is not replayed.
    game.audio().SetMuted(false);
    game.audio().SetSoundOn(true);
    game.audio().SetMusicOn(true);
    EXPECT_TRUE(game.device->looping(kMusicVoice));
    EXPECT_EQ(game.device->started(Effect::PinTap), c.effectHeard ? 1 : 0);
    bool stroke = false;
    for (int v = 1; v < kLoopVoices; ++v)
      stroke = stroke || game.device->looping(v);
    EXPECT_TRUE(stroke);
  }
}

TEST(Audio, RepeatedSoundsVaryALittleTheSameWayEveryRunAndLeaveTheScenesRandomAlone) {
  auto run = [](std::vector<AudioCommand>& out, RandomStream& sceneRandomAfter) {
    Game game;
    game.audio().SetDevice(std::make_unique<RecordingDevice>(out));
    game.engine.Step();
    for (int i = 0; i < 200; ++i)
      Audio::Cue("pin.tap");
    sceneRandomAfter = Random::Stream();
  };
  std::vector<AudioCommand> first, second;
  RandomStream afterFirst, afterSecond;
  run(first, afterFirst);
  run(second, afterSecond);
  ASSERT_EQ(first.size(), 201u);  // the music, then the taps
  ASSERT_EQ(first.size(), second.size());
  float lowPitch = 2.0f, highPitch = 0.0f, lowGain = 2.0f, highGain = 0.0f;
  for (size_t i = 1; i < first.size(); ++i) {
    const AudioCommand& c = first[i];
    EXPECT_EQ(c.pitch, second[i].pitch);
    EXPECT_EQ(c.gain, second[i].gain);
    lowPitch = std::min(lowPitch, c.pitch);
    highPitch = std::max(highPitch, c.pitch);
    lowGain = std::min(lowGain, c.gain);
    highGain = std::max(highGain, c.gain);
  }
  // Within a few percent of the pitch and a little under the cue's volume of 0.8, and not the
  // same every time.
  EXPECT_GE(lowPitch, 0.94f);
  EXPECT_LE(highPitch, 1.06f);
  EXPECT_GT(highPitch - lowPitch, 0.05f);
  EXPECT_GE(lowGain, 0.8f * 0.87f);
  EXPECT_LE(highGain, 0.8f);
  EXPECT_GT(highGain - lowGain, 0.05f);
  // The scene's own random numbers are where a fresh scene's are.
  RandomStream fresh;
  EXPECT_EQ(afterFirst.NextUint(), fresh.NextUint());
}

TEST(Audio, ACueNamingNoEffectIsReportedByItsPlaceAndPlaysNothing) {
  LogCapture log;
  Engine engine;
  AttachAudio(engine);
  auto null = std::make_unique<NullAudioDevice>();
  const NullAudioDevice* device = null.get();
  AudioSystem::Of(engine).SetDevice(std::move(null));
  SoundCues* cues = engine.scene().CreateObjectUnactivated("Cues")->AddComponent<SoundCues>();
  cues->cues = {{"pin.tap", "pin", 1.0f}, {"pin.gone", "pling", 1.0f}};
  cues->music = "tune";
  engine.scene().Activate(cues->object());
  engine.Step();
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "SoundCues \"Cues\": cues[1] (\"pin.gone\") names the effect "
                           "\"pling\", which is none of pin, fall,"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "music names the effect \"tune\""));
  Audio::Cue("pin.gone");
  Audio::Cue("pin.tap");
  EXPECT_EQ(device->totalStarted(), 1);
}

TEST(Effects, EverySynthesisedEffectIsAnAudibleSoundOfItsKind) {
  for (int i = 0; i < kEffectCount; ++i) {
    const Effect e = static_cast<Effect>(i);
    SCOPED_TRACE(std::string(EffectName(e)));
    EXPECT_EQ(EffectNamed(EffectName(e)), e);
    const std::vector<int16_t> pcm = Synthesise(e);
    const float seconds = static_cast<float>(pcm.size()) / kSampleRate;
    if (EffectLoops(e)) {
      EXPECT_GE(seconds, 0.5f);
    } else {
      EXPECT_GE(seconds, 0.03f);
      EXPECT_LE(seconds, 1.5f) << "an effect is short";
    }
    int peak = 0;
    double energy = 0.0;
    for (int16_t s : pcm) {
      peak = std::max(peak, std::abs(static_cast<int>(s)));
      energy += static_cast<double>(s) * s;
    }
    EXPECT_GT(peak, 3000) << "audible";
    EXPECT_LT(peak, 32001) << "not clipped";
    EXPECT_GT(std::sqrt(energy / static_cast<double>(pcm.size())), 300.0);
    EXPECT_EQ(pcm, Synthesise(e)) << "the same every run";
    if (EffectLoops(e)) {
      // The wrap from the last sample to the first is no bigger a step than the sound takes
      // anywhere else, so the loop does not click.
      int step = 0;
      for (size_t k = 1; k < pcm.size(); ++k)
        step = std::max(step, std::abs(pcm[k] - pcm[k - 1]));
      EXPECT_LE(std::abs(pcm.front() - pcm.back()), step);
    } else {
      EXPECT_LT(std::abs(static_cast<int>(pcm.back())), 400) << "it dies away";
    }
  }
  EXPECT_FALSE(EffectNamed("pling"));
}

}  // namespace
}  // namespace tf
