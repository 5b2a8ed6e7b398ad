// Frames of the game's own scene at 1280x720 on the offscreen GL device (Mesa's llvmpipe),
// played by the autoplay bot through the robot's level as the game binary plays it: the wall
// time of the frames of the unpacking stage set against the frames in which a part is being
// painted (a part chosen, the brush down, a stroke going into its buffer and the close-up on
// screen). Painting must not cost more than unpacking. One run of the level per iteration;
// the counters are the medians, in milliseconds: wall time (unpack_ms, paint_ms) and CPU time
// over every thread of the process (unpack_cpu_ms, paint_cpu_ms; the rasteriser's workers do
// the drawing).
//
// Arguments: the scene's anti-aliasing (0 off, 1 MSAA 2x, 2 MSAA 4x, 3 FXAA) and its render
// scale in hundredths, so the choices can be set against each other on the rasteriser.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "ProcessCpu.h"
#include "app/game/GameRunner.h"
#include "behaviours/DragRotate.h"
#include "core/Log.h"
#include "flow/GameManager.h"
#include "paint/ModelPaintManager.h"

namespace tf {
namespace {

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_GlGameFramesUnpackAgainstPainting(benchmark::State& state) {
  LogCapture quiet;
  for (auto _ : state) {
    GameOptions options;
    options.headless = true;
    options.autoplay = true;
    options.frames = 3100;  // the robot's painting ends near frame 3100
    options.width = 1280;
    options.height = 720;
    static constexpr Antialiasing kModes[] = {Antialiasing::Off, Antialiasing::Msaa2,
                                              Antialiasing::Msaa4, Antialiasing::Fxaa};
    options.antialiasing = kModes[state.range(0)];
    options.renderScale = static_cast<float>(state.range(1)) / 100.0f;
    std::vector<double> unpack, paint, unpackCpu, paintCpu;
    {
      GameRunner runner(options);
      if (!runner.Start()) {
        state.SkipWithError("the game did not start");
        return;
      }
      Scene& scene = runner.engine().scene();
      for (int i = 0; i < options.frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = bench::ProcessCpuMs();
        if (!runner.RunFrame()) break;
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const double cpuMs = bench::ProcessCpuMs() - cpuStart;
        const GameManager* flow = scene.FindObjectOfType<GameManager>(true);
        const ModelPaintManager* painting = ModelPaintManager::self.get();
        if (!flow) continue;
        if (flow->flowState() == GameManager::FlowState::Unpack) {
          unpack.push_back(ms);
          unpackCpu.push_back(cpuMs);
        }
        if (flow->flowState() == GameManager::FlowState::Paint && painting &&
            painting->currentPartId >= 0 && painting->modelGo) {
          const DragRotate* drag = painting->modelGo->GetComponent<DragRotate>();
          if (drag && drag->state == DragRotate::State::Locked) {
            paint.push_back(ms);
            paintCpu.push_back(cpuMs);
          }
        }
      }
    }
    state.counters["unpack_ms"] = Median(unpack);
    state.counters["paint_ms"] = Median(paint);
    state.counters["unpack_cpu_ms"] = Median(unpackCpu);
    state.counters["paint_cpu_ms"] = Median(paintCpu);
    state.counters["unpack_frames"] = static_cast<double>(unpack.size());
    state.counters["paint_frames"] = static_cast<double>(paint.size());
  }
}
BENCHMARK(BM_GlGameFramesUnpackAgainstPainting)
    ->ArgNames({"aa", "scale"})
    ->Args({0, 100})
    ->Args({1, 100})
    ->Args({2, 100})
    ->Args({3, 100})
    ->Args({2, 75})
    ->Args({0, 75})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace tf
