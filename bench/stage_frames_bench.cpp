// BM_StageFrames: the whole game played by the autoplay bot, headless on the offscreen GL device
// (EGL, Mesa's llvmpipe) at 1280x720, as the game binary plays it: every stage of every level
// (unpack, assemble, paint, the win panel, the shop) and then a while after the last level.
//
// Per stage: the median, 99th percentile and worst frame time over all its frames, in
// milliseconds, and the heap allocations per frame of its steady play. Steady play is every
// frame of the stage but the first kSettleFrames of each visit to it (where the stage sets
// itself up) and the event frames: those in which objects are made, destroyed or moved in the
// hierarchy (a pin thrown away, a toy put on its shelf: making an object takes memory), those in
// which objects wake or sleep or components are added or destroyed (a panel opening, a collider
// added to the part being painted: Scene::lifecycleVersion) and those
// in which the bot's pointer goes down or up (a tap opening a panel, a part being chosen).
// Steady play must not touch the heap: any allocation in the steady play of any stage is the
// run's error, naming the stages. <stage>_event_frames counts the frames left out as events.
//
// The resident memory (RSS) of the process is read once the game has loaded and on each level's
// shop (the toy on its shelf), so the growth per level shows: rss_mb_start, rss_mb_level1..N and
// rss_growth_mb_max, the largest growth from one level to the next. <stage>_cpu_median_ms is the
// median CPU time of its frames over every thread of the process (the rasteriser's workers do
// the drawing). <stage>_shadow_kept and <stage>_layer_folded are the shares of its frames that
// kept the last shadow map instead of drawing one, and that blended the interface's effect layer
// in with the scene's present (GlFrameStats).
// Beside the resident size, at the same points: heap_mb_* (all malloc holds, the GL driver's
// storage included: llvmpipe keeps its textures and buffers in this process's heap) and new_mb_*
// (what operator new holds: our objects and the C++ libraries'), so a growth can be told to be
// ours or the driver's.
//
// TF_TRACE_ALLOCATIONS=1 in the environment prints the call stack of every allocation in a
// steady frame to stderr. TF_STAGE_FRAMES_LEVELS=N plays only the first N levels (the run ends
// as the N-th level's shop gives way to the next level): a shorter run for comparing builds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "ProcessCpu.h"
#include "app/game/GameRunner.h"
#include "core/Log.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/scene/Ref.h"
#include "flow/GameManager.h"
#include "ui/GUIManager.h"
#include "ui/PanelWin.h"

namespace tf {
namespace {

// Frames at the start of each visit to a stage that are its set-up, not its steady play.
constexpr int kSettleFrames = 30;
// Frames played once the last level is over.
constexpr int kFramesAfterLastLevel = 600;
// Frames into a level's shop at which its resident memory is read: the toy is on its shelf.
constexpr int kShopRssFrame = 30;
// A game that has not finished by then is stuck.
constexpr int kMaxFrames = 40000;

// Resident memory of this process in megabytes; 0 when it cannot be read.
double ResidentMb() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0.0;
  long pages = 0, resident = 0;
  const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  if (read != 2) return 0.0;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// Memory of the process at one point of the run.
struct MemoryAt {
  double rss = 0.0, heap = 0.0, ours = 0.0;
};
MemoryAt MemoryNow() {
  return {ResidentMb(), bench::MallocInUseMb(), bench::LiveNewMb()};
}

struct StageFrames {
  std::vector<double> ms;     // every frame of the stage
  std::vector<double> cpuMs;  // the same frames' CPU time, every thread of the process
  int64_t steadyAllocations = 0;
  int steadyFrames = 0;
  int allocatingFrames = 0;  // steady frames that allocated
  int eventFrames = 0;       // settled frames left out as events
  int shadowKept = 0;        // frames that kept the last shadow map
  int layerFolded = 0;       // frames that blended the effect layer in with the present
};

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t at = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(at, v.size() - 1)];
}

// The stage a frame was played in, by the level flow's state after it; the win panel is the part
// of the painting stage in which it is up.
std::string StageOf(const GameManager& flow) {
  const GameManager::FlowState state = flow.flowState();
  if (state == GameManager::FlowState::Paint) {
    const GUIManager* gui = GUIManager::self.get();
    const PanelWin* win = gui ? gui->panelWin.get() : nullptr;
    if (win && win->object().activeInHierarchy()) return "win";
    return "paint";
  }
  switch (state) {
    case GameManager::FlowState::Unpack:
      return "unpack";
    case GameManager::FlowState::Assemble:
      return "assemble";
    case GameManager::FlowState::Shop:
      return "shop";
    case GameManager::FlowState::Finished:
      return "after_last_level";
    case GameManager::FlowState::Switch:
      return "switch";
    default:
      return "other";
  }
}

void BM_StageFrames(benchmark::State& state) {
  LogCapture quiet;  // the game's info lines are not the benchmark's output
  for (auto _ : state) {
    GameOptions options;
    options.headless = true;
    options.autoplay = true;
    options.width = 1280;
    options.height = 720;
    std::map<std::string, StageFrames> stages;
    std::vector<MemoryAt> memory;  // after loading, then on each level's shop
    bool finished = false;
    {
      GameRunner runner(options);
      if (!runner.Start()) {
        state.SkipWithError("the game did not start");
        return;
      }
      Scene& scene = runner.engine().scene();
      PlatformWindow& window = *runner.window();
      Ref<GameManager> flow = scene.FindObjectOfType<GameManager>(true);
      if (!flow) {
        state.SkipWithError("the game's scene has no level flow");
        return;
      }
      memory.push_back(MemoryNow());
      const bool trace = std::getenv("TF_TRACE_ALLOCATIONS") != nullptr;
      bench::TraceAllocations(trace);
      const char* levelsSetting = std::getenv("TF_STAGE_FRAMES_LEVELS");
      const int levels = levelsSetting ? std::atoi(levelsSetting) : 0;
      std::string stage;
      int inStage = 0, afterLast = 0;
      for (int frame = 0; frame < kMaxFrames && afterLast < kFramesAfterLastLevel; ++frame) {
        // The runner's own frame without its trace and frame-counter lines: events, the
        // engine's step (which renders) and the present, which waits for the drawing.
        const size_t objectsBefore = scene.objectCount();
        const uint64_t hierarchyBefore = scene.hierarchyVersion();
        const uint64_t lifecycleBefore = scene.lifecycleVersion();
        bench::ResetAllocations();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = bench::ProcessCpuMs();
        {
          bench::CountAllocations counting;
          if (!window.PollEvents(InputSystem::Of(runner.engine()))) break;
          runner.engine().Step();
          window.SwapBuffers();
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const double cpuMs = bench::ProcessCpuMs() - cpuStart;
        const int64_t allocations = bench::Allocations();
        const GameManager* f = flow.get();
        if (!f) break;
        const std::string now = StageOf(*f);
        if (levels > 0 && stage == "shop" && now != stage &&
            static_cast<int>(memory.size()) - 1 >= levels) {
          finished = true;
          break;
        }
        inStage = now == stage ? inStage + 1 : 0;
        stage = now;
        StageFrames& s = stages[stage];
        s.ms.push_back(ms);
        s.cpuMs.push_back(cpuMs);
        if (const GlRenderDevice* device = runner.device()) {
          s.shadowKept += device->lastFrameStats().shadowMapKeeps > 0;
          s.layerFolded += device->lastFrameStats().effectLayerFolds > 0;
        }
        const bool sceneChanged = scene.objectCount() != objectsBefore ||
                                  scene.hierarchyVersion() != hierarchyBefore ||
                                  scene.lifecycleVersion() != lifecycleBefore ||
                                  Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0);
        if (inStage >= kSettleFrames && sceneChanged) ++s.eventFrames;
        if (inStage >= kSettleFrames && !sceneChanged) {
          ++s.steadyFrames;
          s.steadyAllocations += allocations;
          if (allocations > 0) ++s.allocatingFrames;
          if (allocations > 0 && trace) {
            std::fprintf(stderr, "=== frame %d (%s) allocated %lld times\n", frame, stage.c_str(),
                         static_cast<long long>(allocations));
            bench::PrintAllocationTraces();
          }
        }
        if (stage == "shop" && inStage == kShopRssFrame) memory.push_back(MemoryNow());
        if (stage == "after_last_level") {
          finished = true;
          ++afterLast;
        }
      }
    }  // the game lets go of its GL storage before the next run
    if (!finished) {
      state.SkipWithError("the bot did not finish the last level");
      return;
    }
    std::string allocating;
    for (const auto& [name, s] : stages) {
      state.counters[name + "_median_ms"] = Quantile(s.ms, 0.5);
      state.counters[name + "_cpu_median_ms"] = Quantile(s.cpuMs, 0.5);
      state.counters[name + "_p99_ms"] = Quantile(s.ms, 0.99);
      state.counters[name + "_worst_ms"] = *std::max_element(s.ms.begin(), s.ms.end());
      state.counters[name + "_allocs_per_frame"] =
          s.steadyFrames > 0
              ? static_cast<double>(s.steadyAllocations) / static_cast<double>(s.steadyFrames)
              : 0.0;
      state.counters[name + "_allocating_frames"] = s.allocatingFrames;
      state.counters[name + "_event_frames"] = s.eventFrames;
      const double frames = static_cast<double>(s.ms.size());
      state.counters[name + "_shadow_kept"] = s.shadowKept / frames;
      state.counters[name + "_layer_folded"] = s.layerFolded / frames;
      if (s.allocatingFrames > 0) allocating += (allocating.empty() ? "" : ", ") + name;
    }
    double growth = 0.0;
    for (size_t i = 0; i < memory.size(); ++i) {
      const std::string at = i == 0 ? std::string("start") : "level" + std::to_string(i);
      state.counters["rss_mb_" + at] = memory[i].rss;
      state.counters["heap_mb_" + at] = memory[i].heap;
      state.counters["new_mb_" + at] = memory[i].ours;
      if (i >= 2) growth = std::max(growth, memory[i].rss - memory[i - 1].rss);
    }
    state.counters["rss_growth_mb_max"] = growth;
    // The table again, readable, and shown even when the run reports an error (which hides the
    // counters).
    std::printf("%-18s %7s %9s %9s %9s %9s %12s %10s %8s %7s %7s\n", "stage", "frames", "median_ms",
                "cpu_ms", "p99_ms", "worst_ms", "allocs/frame", "alloc_frms", "events", "shadow",
                "folded");
    for (const auto& [name, s] : stages) {
      std::printf("%-18s %7zu %9.2f %9.2f %9.2f %9.2f %12.2f %10d %8d %6.0f%% %6.0f%%\n",
                  name.c_str(), s.ms.size(), state.counters[name + "_median_ms"].value,
                  state.counters[name + "_cpu_median_ms"].value,
                  state.counters[name + "_p99_ms"].value, state.counters[name + "_worst_ms"].value,
                  state.counters[name + "_allocs_per_frame"].value, s.allocatingFrames,
                  s.eventFrames, 100.0 * state.counters[name + "_shadow_kept"].value,
                  100.0 * state.counters[name + "_layer_folded"].value);
    }
    std::printf("memory (MB)   rss  malloc  operator-new   (start, then each level's shop)\n");
    for (size_t i = 0; i < memory.size(); ++i)
      std::printf("%-10s %6.1f %7.1f %13.2f\n",
                  i == 0 ? "start" : ("level " + std::to_string(i)).c_str(), memory[i].rss,
                  memory[i].heap, memory[i].ours);
    if (!allocating.empty()) {
      const std::string error = "steady play allocated on the heap in: " + allocating +
                                " (break on tf_counted_allocation)";
      state.SkipWithError(error.c_str());
    }
  }
}
BENCHMARK(BM_StageFrames)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace tf
