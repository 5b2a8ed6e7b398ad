#pragma once
// OpenAlAudioDevice: sound through OpenAL (OpenAL Soft on the desktop, emscripten's OpenAL on
// the web page). Commands go into a fixed ring the game thread writes without waiting.
// - Desktop: a thread of the device's own opens OpenAL, synthesises every effect into its
//   buffers (so the first frame never waits for that), then plays the commands as they come;
//   OpenAL Soft mixes on its own thread.
// - Web: the browser starts sound only after a user gesture, so the device opens on the first
//   Resume (the page calls it from a touch, click or key), and plays the commands in Pump.
// Once the device plays, Pump says so in one line ("Sound: playing through OpenAL Soft"); a
// device that cannot be opened is one warning line instead, and silence; the game plays on.
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace tf {

class OpenAlAudioDevice final : public AudioDevice {
 public:
  OpenAlAudioDevice();
  ~OpenAlAudioDevice() override;
  OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
  OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

  void Submit(const AudioCommand& command) override;
  void Pump() override;
  void Resume() override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tf
