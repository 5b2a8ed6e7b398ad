/*
 * Makes no sound: it counts the commands it is handed and the effects they start, and remembers
 * which loop voices are running and with what.
 */
#include "engine/audio/AudioDevice.h"

namespace tf {

void NullAudioDevice::Submit(const AudioCommand& command) {
  ++commands_;
  const int e = static_cast<int>(command.effect);
  switch (command.op) {
    case AudioCommand::Op::Play:
      if (e >= 0 && e < kEffectCount) ++started_[e];
      break;
    case AudioCommand::Op::StartLoop:
      if (command.voice >= kLoopVoices) break;
      // Counted only after the voice check, so a StartLoop on a voice out of range adds to
      // commands_ but not here.
      if (e >= 0 && e < kEffectCount) ++started_[e];
      looping_[command.voice] = true;
      loopEffect_[command.voice] = command.effect;
      break;
    case AudioCommand::Op::StopLoop:
      if (command.voice < kLoopVoices) looping_[command.voice] = false;
      break;
  }
}

int NullAudioDevice::totalStarted() const {
  int n = 0;
  for (int c : started_)
    n += c;
  return n;
}

bool NullAudioDevice::looping(int voice, Effect* effect) const {
  if (voice < 0 || voice >= kLoopVoices || !looping_[voice]) return false;
  if (effect) *effect = loopEffect_[voice];
  return true;
}

}  // namespace tf
