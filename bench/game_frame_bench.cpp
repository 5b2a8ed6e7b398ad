// Whole game frames of the game's own scene (scenes/game.json) in steady play, with every
// engine service wired as the game binary wires them and the null render device: the time of
// a frame's engine work and its heap allocations, which steady play must keep at zero.
//
// Steady play: the unpacking stage is on screen, waiting for taps, while the pointer moves
// over the table (hover, UI hit tests, the camera director, particles and effects all run).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "AllocationCount.h"
#include "app/Registration.h"
#include "core/Log.h"
#include "engine/cameras/CameraServices.h"
#include "engine/cameras/Screen.h"
#include "engine/data/AssetStore.h"
#include "engine/data/SceneFile.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/AssetPath.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/scenerender/SceneRenderer.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBatchBuilder.h"

namespace tf {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Frames until the pack has opened and the frame of pins waits for the first tap.
constexpr int kSettleFrames = 360;

struct GameFrameBench {
  AssetStore assets{TF_ASSETS_DIR};
  std::unique_ptr<Engine> engine;
  NullRenderDevice device{kWidth, kHeight};
  std::unique_ptr<SceneRenderer> renderer;
  int frame = 0;

  bool Open(std::string& error) {
    RegisterAllComponents();
    AssetPath::SetRoot(TF_ASSETS_DIR);
    engine = std::make_unique<Engine>();
    Screen::SetResolution(kWidth, kHeight);
    AttachInput(*engine);
    AttachPhysics(*engine);
    AttachUi(*engine);
    AttachCameraServices(*engine);
    AttachSdkServices(*engine);
    renderer = std::make_unique<SceneRenderer>(*engine, device);
    AttachUiRendering(*renderer, engine->scene());
    const LoadResult r = LoadSceneFile(engine->scene(), assets, "scenes/game.json");
    if (!r) {
      error = r.error;
      return false;
    }
    for (int i = 0; i < kSettleFrames; ++i)
      Step();
    return true;
  }

  // One frame, the pointer moving on a slow circle over the table (no press). The null device
  // records every draw; its log is emptied each frame so the log's growth is not counted.
  void Step() {
    device.ClearLog();
    const float a = 0.05f * static_cast<float>(frame++);
    PointerEvent e;
    e.kind = PointerEvent::Kind::Move;
    e.position = {kWidth * (0.5f + 0.3f * std::cos(a)), kHeight * (0.5f + 0.3f * std::sin(a))};
    engine->input().Feed(e);
    engine->Step();
  }

  ~GameFrameBench() {
    renderer.reset();
    engine.reset();
  }
};

void BM_GameFrameSteadyPlay(benchmark::State& state) {
  LogCapture quiet;  // the scene's info lines are not the benchmark's output
  GameFrameBench b;
  std::string error;
  if (!b.Open(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  bench::ResetAllocations();
  for (auto _ : state) {
    bench::CountAllocations counting;
    b.Step();
  }
  // Steady play must not touch the heap: any allocation at all is reported as the run's error,
  // so a new one cannot hide in the average.
  if (bench::Allocations() > 0)
    state.SkipWithError("steady play allocated on the heap (break on tf_counted_allocation)");
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(bench::Allocations()),
                                                          benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GameFrameSteadyPlay)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tf
