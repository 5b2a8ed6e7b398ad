#pragma once
// The audio system: one per engine (in its store of services), on the game thread. It turns
// the game's requests into device commands with a little random pitch and volume so repeated
// sounds do not sound mechanical (from its own seeded stream, so headless runs repeat and the
// scene's random numbers are untouched), keeps the mute switches, and lists the effects started
// in the current frame (the trace shows them). Nothing here allocates once the device is set.
//
// Mute switches: `muted` silences everything (the M key, --mute); `sound` and `music` are the
// two a settings panel offers. A silenced request starts nothing and is not listed; a loop that
// is asked for stays asked for, and sounds again when its switch comes back on.
//
//   AttachAudio(engine);                                       the app, once per engine
//   AudioSystem::Of(engine).SetDevice(std::make_unique<...>()); the app, when it knows the device
//   Audio::Cue("assembly.attach");                             game code, at an event
#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Effects.h"
#include "engine/random/RandomStream.h"

namespace tf {

class Engine;
class ServiceStore;

class AudioSystem {
 public:
  static AudioSystem& Of(Engine& engine);
  // The current context's, or null when its engine has none (nothing has attached audio).
  static AudioSystem* Current();

  // The device commands go to; until one is set (and after null) nothing is sent anywhere.
  void SetDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice* device() { return device_.get(); }

  // A one-shot of effect at volume (0 to 1), varied a little.
  void Play(Effect effect, float volume = 1.0f);
  // effect loops on voice (1 to kLoopVoices - 1; voice 0 is the music's) until StopLoop.
  void StartLoop(int voice, Effect effect, float volume = 1.0f);
  void StopLoop(int voice);
  void StartMusic(Effect effect, float volume) { StartLoop(kMusicVoice, effect, volume); }
  void StopMusic() { StopLoop(kMusicVoice); }

  void SetMuted(bool muted);
  void SetSoundOn(bool on);
  void SetMusicOn(bool on);
  bool muted() const { return muted_; }
  bool soundOn() const { return soundOn_; }
  bool musicOn() const { return musicOn_; }

  // The effects started since the frame began, in order (at most kListed of them).
  std::span<const Effect> startedThisFrame() const { return {started_.data(), startedCount_}; }
  // The start of a frame: clears the list and lets the device do its per-frame work.
  void BeginFrame();

  static constexpr size_t kListed = 32;

 private:
  bool Audible(int voice) const;
  void Send(const AudioCommand& command);
  void Note(Effect effect);
  // Starts or stops each asked-for loop as the switches now allow.
  void ApplySwitches();

  struct Loop {
    bool wanted = false;    // asked for and not stopped
    bool sounding = false;  // sent to the device
    Effect effect = Effect::Music;
    float volume = 1.0f;
  };

  std::unique_ptr<AudioDevice> device_;
  RandomStream variation_{0x70f0f23u};
  std::array<Loop, kLoopVoices> loops_{};
  std::array<Effect, kListed> started_{};
  size_t startedCount_ = 0;
  bool muted_ = false;
  bool soundOn_ = true;
  bool musicOn_ = true;
};

// Starts each frame of engine with AudioSystem::BeginFrame. Call once per engine.
void AttachAudio(Engine& engine);

// What game code calls at its events: the current scene's SoundCues (its scene data) say which
// effect an event plays. Without cues, an audio system, or a cue for the event, nothing happens.
class Audio {
 public:
  // Plays the effect event is mapped to.
  static void Cue(std::string_view event);
  // Starts the loop event is mapped to when on turns true and stops it when on turns false;
  // calling it every frame with the same value does nothing more.
  static void Hold(std::string_view event, bool on);
};

}  // namespace tf
