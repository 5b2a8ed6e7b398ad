/*
 * Turns named game events into sounds and vibrations using the scene's cue list. Resolve
 * translates effect names into numbers kept in effects_, index for index with cues, and Play and
 * Hold look events up there through Find. Awake puts the component on a board in the scene's
 * services, where Current finds it, and OnDestroy takes it off. Loops started by Hold are tracked
 * in held_ so that OnDisable can stop them.
 */
#include "engine/audio/SoundCues.h"

#include "core/Log.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Haptics.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/Context.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace tf {

namespace {
// The scene's cues, registered by the component while it lives.
struct SoundCueBoard {
  Ref<SoundCues> cues;
};

// Loops get a voice by the place of their cue; voice 0 is the music's.
int VoiceOf(int cue) {
  // Cue 0 gets voice 1, and cue kLoopVoices - 1 wraps round to voice 1 again, so those two cannot
  // loop at the same time.
  return 1 + cue % (kLoopVoices - 1);
}
}  // namespace

void SoundCues::Cue::Describe(TypeBuilder<Cue>& b) {
  b.Field("event", &Cue::event)
      .Field("effect", &Cue::effect)
      .Field("volume", &Cue::volume)
      .Range(0.0, 1.0)
      .Field("vibrate", &Cue::vibrate)
      .Range(0.0, 1000.0);
}

void SoundCues::Describe(TypeBuilder<SoundCues>& b) {
  b.Field("cues", &SoundCues::cues)
      .Field("music", &SoundCues::music)
      .Field("musicVolume", &SoundCues::musicVolume)
      .Range(0.0, 1.0);
}

SoundCues* SoundCues::Current() {
  Scene* scene = CurrentContext().scene;
  if (!scene) return nullptr;
  const SoundCueBoard* board = scene->services().Find<SoundCueBoard>();
  return board ? board->cues.get() : nullptr;
}

void SoundCues::Resolve() {
  // Each cue starts at -1 and keeps it when its effect name is unknown, which Find reports as no
  // cue at all.
  effects_.assign(cues.size(), -1);
  held_.assign(cues.size(), 0);
  for (size_t i = 0; i < cues.size(); ++i) {
    if (const auto effect = EffectNamed(cues[i].effect)) {
      effects_[i] = static_cast<int8_t>(*effect);
    } else {
      Log::Error(
          "SoundCues \"{0}\": cues[{1}] (\"{2}\") names the effect \"{3}\", which is none of {4}",
          name(), static_cast<int>(i), cues[i].event, cues[i].effect, EffectNameList());
    }
  }
  if (!music.empty() && !EffectNamed(music))
    Log::Error("SoundCues \"{0}\": music names the effect \"{1}\", which is none of {2}", name(),
               music, EffectNameList());
}

void SoundCues::Awake() {
  Resolve();
  scene().services().Get<SoundCueBoard>().cues = this;
}

void SoundCues::OnValidate() {
  Resolve();
}

void SoundCues::Start() {
  if (effects_.size() != cues.size()) Resolve();  // cues set after the component was made
  AudioSystem* audio = AudioSystem::Current();
  if (!audio || music.empty()) return;
  if (const auto effect = EffectNamed(music)) audio->StartMusic(*effect, musicVolume);
}

void SoundCues::OnDisable() {
  AudioSystem* audio = AudioSystem::Current();
  for (size_t i = 0; i < held_.size(); ++i) {
    if (!held_[i]) continue;
    // Cleared even without an audio system, so a later Hold with on set counts as a new start.
    held_[i] = 0;
    if (audio) audio->StopLoop(VoiceOf(static_cast<int>(i)));
  }
}

void SoundCues::OnDestroy() {
  if (AudioSystem* audio = AudioSystem::Current(); audio && !music.empty()) audio->StopMusic();
  // The entry is cleared only if it is still this component; another one that woke later may have
  // taken the board.
  if (SoundCueBoard* board = scene().services().Find<SoundCueBoard>();
      board && board->cues.get() == this)
    board->cues = nullptr;
}

int SoundCues::Find(std::string_view event) {
  // Code may have added or removed cues since the last Resolve; a differing length is the sign
  // that the parallel lists are out of step.
  if (effects_.size() != cues.size()) Resolve();
  for (size_t i = 0; i < cues.size() && i < effects_.size(); ++i)
    if (cues[i].event == event) return effects_[i] >= 0 ? static_cast<int>(i) : -1;
  return -1;
}

void SoundCues::Play(std::string_view event) {
  if (!isActiveAndEnabled()) return;
  const int i = Find(event);
  if (i < 0) return;
  if (AudioSystem* audio = AudioSystem::Current())
    audio->Play(static_cast<Effect>(effects_[i]), cues[i].volume);
  // Kept apart from the audio branch, so a cue still buzzes when there is no audio system.
  if (HapticsSystem* haptics = HapticsSystem::Current(); haptics && cues[i].vibrate > 0)
    haptics->Buzz(cues[i].event, cues[i].vibrate);
}

void SoundCues::Hold(std::string_view event, bool on) {
  const int i = Find(event);
  // Repeating the current state does nothing, so callers may call Hold every frame without
  // restarting the loop.
  if (i < 0 || held_[i] == static_cast<uint8_t>(on)) return;
  // Only starting needs an enabled component; a release is let through regardless.
  if (on && !isActiveAndEnabled()) return;
  held_[i] = on ? 1 : 0;
  AudioSystem* audio = AudioSystem::Current();
  if (!audio) return;
  if (on) {
    audio->StartLoop(VoiceOf(i), static_cast<Effect>(effects_[i]), cues[i].volume);
  } else {
    audio->StopLoop(VoiceOf(i));
  }
}

}  // namespace tf
