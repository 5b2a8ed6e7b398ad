// Whole game frames of the game's own scene in steady play with the null render device: the
// time of a frame's engine work and its heap allocations, which steady play must keep at zero.
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "GameSceneBench.h"
#include "core/Log.h"
#include "engine/render/NullRenderDevice.h"

namespace tf {
namespace {

void BM_GameFrameSteadyPlay(benchmark::State& state) {
  LogCapture quiet;  // the scene's info lines are not the benchmark's output
  NullRenderDevice device{bench::GameSceneBench::kWidth, bench::GameSceneBench::kHeight};
  bench::GameSceneBench game;
  std::string error;
  if (!game.Open(device, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  bench::ResetAllocations();
  for (auto _ : state) {
    // The null device records every draw; its log is emptied each frame so the log's growth
    // is not counted.
    device.ClearLog();
    bench::CountAllocations counting;
    game.Step();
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
