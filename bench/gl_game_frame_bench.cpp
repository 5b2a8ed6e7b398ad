// Whole game frames of the game's own scene (scenes/game.json) drawn by the OpenGL device
// headless (EGL, Mesa's llvmpipe) at 1280x720, wired as the game binary wires it: the cost of a
// real game frame on the rasteriser, to set against the 200-object frame of gl_bench.cpp.
// cpu_ms_per_frame counts every thread of the process (the rasteriser's workers included).
//
// Steady play: the unpacking stage is on screen, waiting for taps, while the pointer moves
// over the table. Each frame ends with the window's present, which waits for the drawing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "AllocationCount.h"
#include "ProcessCpu.h"
#include "app/Registration.h"
#include "core/Log.h"
#include "engine/cameras/CameraServices.h"
#include "engine/cameras/Screen.h"
#include "engine/data/AssetStore.h"
#include "engine/data/SceneFile.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/platform/HeadlessWindow.h"
#include "engine/render/AssetPath.h"
#include "engine/scenerender/SceneRenderer.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBatchBuilder.h"

namespace tf {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Frames until the pack has opened and the frame of pins waits for the first tap.
constexpr int kSettleFrames = 360;

struct GlGameFrameBench {
  AssetStore assets{TF_ASSETS_DIR};
  std::unique_ptr<HeadlessWindow> window;
  std::unique_ptr<GlRenderDevice> device;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SceneRenderer> renderer;
  int frame = 0;

  bool Open(std::string& error) {
    RegisterAllComponents();
    AssetPath::SetRoot(TF_ASSETS_DIR);
    WindowConfig config;
    config.headless = true;
    config.width = kWidth;
    config.height = kHeight;
    window = HeadlessWindow::Create(config);
    if (window) device = CreateGlDevice(*window);
    if (!device) {
      error = "no offscreen GL context";
      return false;
    }
    engine = std::make_unique<Engine>();
    Screen::SetResolution(kWidth, kHeight);
    AttachInput(*engine);
    AttachPhysics(*engine);
    AttachUi(*engine);
    AttachCameraServices(*engine);
    AttachSdkServices(*engine);
    renderer = std::make_unique<SceneRenderer>(*engine, *device);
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

  // One frame, the pointer moving on a slow circle over the table (no press), presented.
  void Step() {
    const float a = 0.05f * static_cast<float>(frame++);
    PointerEvent e;
    e.kind = PointerEvent::Kind::Move;
    e.position = {kWidth * (0.5f + 0.3f * std::cos(a)), kHeight * (0.5f + 0.3f * std::sin(a))};
    engine->input().Feed(e);
    engine->Step();
    window->SwapBuffers();
  }

  ~GlGameFrameBench() {
    renderer.reset();
    SetTextMeasure(nullptr);
    engine.reset();
    device.reset();
    window.reset();
  }
};

void BM_GlGameFrameSteadyPlay(benchmark::State& state) {
  LogCapture quiet;  // the scene's info lines are not the benchmark's output
  GlGameFrameBench b;
  std::string error;
  if (!b.Open(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  bench::ResetAllocations();
  const double cpuStart = bench::ProcessCpuMs();
  for (auto _ : state) {
    bench::CountAllocations counting;
    b.Step();
  }
  const GlFrameStats& stats = b.device->lastFrameStats();
  state.counters["cpu_ms_per_frame"] =
      benchmark::Counter(bench::ProcessCpuMs() - cpuStart, benchmark::Counter::kAvgIterations);
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["state_changes"] = stats.stateChanges;
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(bench::Allocations()),
                                                          benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GlGameFrameSteadyPlay)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tf
