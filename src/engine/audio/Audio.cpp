/*
 * Game requests become device commands through Send, while the state of each looping voice is kept
 * here. A loop's wanted flag holds what the game asked for and its sounding flag the last start or
 * stop issued; ApplySwitches brings the two into line whenever a switch or the device changes.
 * One-shots keep no such state, so muting sends nothing for one already submitted.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/SoundCues.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Context.h"
#include "engine/scene/ServiceStore.h"

namespace tf {

namespace {
// How far a one-shot's pitch and volume wander from what was asked.
constexpr float kPitchSpread = 0.05f;
constexpr float kVolumeSpread = 0.12f;
}  // namespace

AudioSystem& AudioSystem::Of(Engine& engine) {
  return engine.services().Get<AudioSystem>();
}

AudioSystem* AudioSystem::Current() {
  ServiceStore* engine = CurrentContext().engine;
  return engine ? engine->Find<AudioSystem>() : nullptr;
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
  device_ = std::move(device);
  // A loop requested with no device set is already marked sounding, although Send dropped its
  // start. Clearing the flags makes ApplySwitches start every audible wanted loop on the new
  // device.
  for (Loop& loop : loops_)
    loop.sounding = false;
  ApplySwitches();
}

bool AudioSystem::Audible(int voice) const {
  if (muted_) return false;
  return voice == kMusicVoice ? musicOn_ : soundOn_;
}

void AudioSystem::Send(const AudioCommand& command) {
  if (device_) device_->Submit(command);
}

void AudioSystem::Note(Effect effect) {
  // Effects past the list's end still play; they are just not listed.
  if (startedCount_ < kListed) started_[startedCount_++] = effect;
}

void AudioSystem::Play(Effect effect, float volume) {
  // Returns before the random draws, so a silenced one-shot does not advance variation_.
  if (muted_ || !soundOn_) return;
  AudioCommand c;
  c.op = AudioCommand::Op::Play;
  c.effect = effect;
  c.pitch = 1.0f + variation_.Range(-kPitchSpread, kPitchSpread);
  // The spread only lowers the gain: volume 0.5 gives 0.44 to 0.5.
  c.gain = volume * (1.0f - variation_.Range(0.0f, kVolumeSpread));
  Send(c);
  Note(effect);
}

void AudioSystem::StartLoop(int voice, Effect effect, float volume) {
  if (voice < 0 || voice >= kLoopVoices) return;
  Loop& loop = loops_[static_cast<size_t>(voice)];
  loop.wanted = true;
  loop.effect = effect;
  loop.volume = volume;
  loop.sounding = false;
  // The request is stored by now, so ApplySwitches can start a silenced loop later.
  if (!Audible(voice)) return;
  Send(
      AudioCommand{AudioCommand::Op::StartLoop, effect, static_cast<uint8_t>(voice), volume, 1.0f});
  loop.sounding = true;
  Note(effect);
}

void AudioSystem::StopLoop(int voice) {
  if (voice < 0 || voice >= kLoopVoices) return;
  Loop& loop = loops_[static_cast<size_t>(voice)];
  // Cleared even when the loop is silent, or unmuting would bring it back.
  loop.wanted = false;
  if (!loop.sounding) return;
  loop.sounding = false;
  Send(AudioCommand{AudioCommand::Op::StopLoop, loop.effect, static_cast<uint8_t>(voice), 0.0f,
                    1.0f});
}

void AudioSystem::ApplySwitches() {
  for (size_t v = 0; v < loops_.size(); ++v) {
    Loop& loop = loops_[v];
    const bool audible = loop.wanted && Audible(static_cast<int>(v));
    if (audible == loop.sounding) continue;
    loop.sounding = audible;
    Send(AudioCommand{audible ? AudioCommand::Op::StartLoop : AudioCommand::Op::StopLoop,
                      loop.effect, static_cast<uint8_t>(v), loop.volume, 1.0f});
  }
}

void AudioSystem::SetMuted(bool muted) {
  muted_ = muted;
  ApplySwitches();
}

void AudioSystem::SetSoundOn(bool on) {
  soundOn_ = on;
  ApplySwitches();
}

void AudioSystem::SetMusicOn(bool on) {
  musicOn_ = on;
  ApplySwitches();
}

void AudioSystem::BeginFrame() {
  startedCount_ = 0;
  if (device_) device_->Pump();
}

void AttachAudio(Engine& engine) {
  AudioSystem* audio = &AudioSystem::Of(engine);
  // The hook holds a plain pointer, so the audio system must outlive it.
  engine.AddPhaseHook(FramePhase::SampleInput, [audio] { audio->BeginFrame(); });
}

void Audio::Cue(std::string_view event) {
  if (SoundCues* cues = SoundCues::Current()) cues->Play(event);
}

void Audio::Hold(std::string_view event, bool on) {
  if (SoundCues* cues = SoundCues::Current()) cues->Hold(event, on);
}

}  // namespace tf
