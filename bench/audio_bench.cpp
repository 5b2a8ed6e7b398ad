// The audio layer's work in a game frame: the frame's start (the list cleared, the device
// pumped) and a busy frame's cues (a tap, an attach and a button, through the scene's cue list
// as long as the game's), with the brushing loop held and let go now and then. It must stay
// far under 0.02 ms and allocate nothing. Also the start-up synthesis of every effect, which the
// desktop does on the device's own thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "AllocationCount.h"
#include "core/Log.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Effects.h"
#include "engine/audio/OpenAlAudioDevice.h"
#include "engine/audio/SoundCues.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace tf {
namespace {

void RunAudioFrames(benchmark::State& state, std::unique_ptr<AudioDevice> device) {
  LogCapture quiet;
  Engine engine;
  AttachAudio(engine);
  AudioSystem& audio = AudioSystem::Of(engine);
  audio.SetDevice(std::move(device));
  SoundCues* cues = engine.scene().CreateObject("Sound Cues")->AddComponent<SoundCues>();
  cues->cues = {{"unpack.packOpen", "pack", 0.7f},   {"unpack.pinTap", "pin", 0.8f},
                {"unpack.partFree", "fall", 0.5f},   {"assembly.pickUp", "pickup", 0.6f},
                {"assembly.attach", "attach", 0.8f}, {"assembly.refuse", "refuse", 0.6f},
                {"paint.stroke", "paint", 0.35f},    {"paint.colour", "palette", 0.6f},
                {"ui.button", "button", 0.6f},       {"win.jingle", "jingle", 0.8f},
                {"win.star", "star", 0.7f},          {"shop.coins", "coins", 0.7f}};
  cues->music = "music";
  engine.Step();
  // A device's start-up (opening, synthesising, or saying once why it could not) is over
  // before the frames are measured.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (int i = 0; i < 3; ++i)
    audio.BeginFrame();
  int frame = 0;
  bench::ResetAllocations();
  for (auto _ : state) {
    bench::CountAllocations counting;
    audio.BeginFrame();
    Audio::Cue("unpack.pinTap");
    Audio::Cue("assembly.attach");
    Audio::Cue("ui.button");
    Audio::Hold("paint.stroke", (++frame / 30) % 2 == 0);
    benchmark::DoNotOptimize(audio.startedThisFrame().data());
  }
  if (bench::Allocations() > 0)
    state.SkipWithError("the audio work of a frame allocated on the heap");
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(bench::Allocations()),
                                                          benchmark::Counter::kAvgIterations);
}

void BM_AudioFrameNullDevice(benchmark::State& state) {
  RunAudioFrames(state, std::make_unique<NullAudioDevice>());
}
BENCHMARK(BM_AudioFrameNullDevice)->Unit(benchmark::kMicrosecond);

// The OpenAL device's side of the frame: commands into its ring, its thread woken. (Where the
// machine has no sound device, the thread has given up and the full ring drops them.)
void BM_AudioFrameOpenAlRing(benchmark::State& state) {
  RunAudioFrames(state, std::make_unique<OpenAlAudioDevice>());
}
BENCHMARK(BM_AudioFrameOpenAlRing)->Unit(benchmark::kMicrosecond);

void BM_SynthesiseEveryEffect(benchmark::State& state) {
  for (auto _ : state) {
    for (int e = 0; e < kEffectCount; ++e)
      benchmark::DoNotOptimize(Synthesise(static_cast<Effect>(e)).data());
  }
}
BENCHMARK(BM_SynthesiseEveryEffect)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tf
