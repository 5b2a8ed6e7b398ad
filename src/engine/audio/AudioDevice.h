#pragma once
// AudioDevice: where the audio system's commands go. The game thread hands each command over
// with Submit, which never waits and never allocates; mixing happens elsewhere (OpenAL's own
// thread, or nowhere for the null device).
#include <cstdint>

#include "engine/audio/Effects.h"

namespace tf {

// Voices of the looping sounds: the music has voice 0, the others are the cues' loops.
constexpr int kLoopVoices = 8;
constexpr int kMusicVoice = 0;

struct AudioCommand {
  enum class Op : uint8_t {
    Play,       // a one-shot of effect at gain and pitch
    StartLoop,  // effect repeats on voice until StopLoop (replacing what the voice played)
    StopLoop,   // silences voice
  };
  Op op = Op::Play;
  Effect effect = Effect::PinTap;
  uint8_t voice = 0;
  float gain = 1.0f;
  float pitch = 1.0f;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Never waits and never allocates; a command the device has no room for is dropped.
  virtual void Submit(const AudioCommand& command) = 0;
  // Once a frame on the game thread: reports a device that failed (one log line) and drives a
  // device that has no thread of its own.
  virtual void Pump() {}
  // A user gesture: a browser lets sound start only after one.
  virtual void Resume() {}
};

// The device of headless runs and tests: plays nothing and counts what would have played.
class NullAudioDevice final : public AudioDevice {
 public:
  void Submit(const AudioCommand& command) override;

  // One-shots and loop starts of effect so far.
  int started(Effect effect) const { return started_[static_cast<int>(effect)]; }
  int totalStarted() const;
  // What voice is looping now (false when silent).
  bool looping(int voice, Effect* effect = nullptr) const;
  // Commands received, of every kind.
  int commands() const { return commands_; }

 private:
  int started_[kEffectCount] = {};
  bool looping_[kLoopVoices] = {};
  Effect loopEffect_[kLoopVoices] = {};
  int commands_ = 0;
};

}  // namespace tf
