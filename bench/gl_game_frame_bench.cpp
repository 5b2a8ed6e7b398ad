// Whole game frames of the game's own scene (scenes/game.json) drawn by the OpenGL device
// headless (EGL, Mesa's llvmpipe) at 1280x720, wired as the game binary wires it: the cost of a
// real game frame on the rasteriser, to set against the 200-object frame of gl_bench.cpp.
// cpu_ms_per_frame counts every thread of the process (the rasteriser's workers included).
// Each frame of steady play ends with the window's present, which waits for the drawing.
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCount.h"
#include "GameSceneBench.h"
#include "ProcessCpu.h"
#include "core/Log.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/platform/HeadlessWindow.h"

namespace tf {
namespace {

void BM_GlGameFrameSteadyPlay(benchmark::State& state) {
  LogCapture quiet;  // the scene's info lines are not the benchmark's output
  WindowConfig config;
  config.headless = true;
  config.width = bench::GameSceneBench::kWidth;
  config.height = bench::GameSceneBench::kHeight;
  std::unique_ptr<HeadlessWindow> window = HeadlessWindow::Create(config);
  std::unique_ptr<GlRenderDevice> device = window ? CreateGlDevice(*window) : nullptr;
  if (!device) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  std::string error;
  {
    bench::GameSceneBench game;
    if (!game.Open(*device, error, [&] { window->SwapBuffers(); })) {
      state.SkipWithError(error.c_str());
      return;
    }
    bench::ResetAllocations();
    const double cpuStart = bench::ProcessCpuMs();
    for (auto _ : state) {
      bench::CountAllocations counting;
      game.Step();
    }
    const GlFrameStats& stats = device->lastFrameStats();
    state.counters["cpu_ms_per_frame"] =
        benchmark::Counter(bench::ProcessCpuMs() - cpuStart, benchmark::Counter::kAvgIterations);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["state_changes"] = stats.stateChanges;
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::Allocations()), benchmark::Counter::kAvgIterations);
  }  // the scene lets go of its GL storage before the device goes
}
BENCHMARK(BM_GlGameFrameSteadyPlay)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tf
