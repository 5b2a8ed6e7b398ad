// Reading data files stays linear in their size: a scene of 30,000 and of 300,000 objects (the
// second should take about ten times the first; per_object shows the cost of one object), read
// as JSON, loaded, refused for a fault in its last object, and the editing tool's round of it
// (and of as many objects without names or ids); a parts layout of 10,000 and 100,000 parts
// checked the way the editing tool checks it; and a hostile document nested 100,000 deep
// (refused at once).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Registration.h"
#include "core/Log.h"
#include "engine/data/RecordRef.h"
#include "engine/data/SceneFile.h"
#include "engine/types/Json.h"

namespace tf {
namespace {

void ReportPer(benchmark::State& state, const char* name, int64_t count) {
  state.counters[name] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// n objects in groups of 300 under their own roots, each with a name, a parent and a position.
std::string SceneOf(int64_t n) {
  const int64_t groups = n / 300 > 0 ? n / 300 : 1;
  std::string text = "{\"objects\": [\n";
  for (int64_t g = 0; g < groups; ++g)
    text += "{\"id\": \"g" + std::to_string(g) + "\", \"name\": \"Group\"},\n";
  for (int64_t i = 0; i < n - groups; ++i) {
    text += "{\"id\": \"o" + std::to_string(i) + "\", \"name\": \"Cube " + std::to_string(i) +
            "\", \"parent\": \"g" + std::to_string(i % groups) + "\", \"position\": [" +
            std::to_string(i % 17) + ", 1.5, -" + std::to_string(i % 11) + "]}";
    text += i + 1 < n - groups ? ",\n" : "\n";
  }
  return text + "]}\n";
}

const AssetStore& Store() {
  static const AssetStore store(TF_TEST_DATA_DIR "/scene_data");
  return store;
}

// The JSON reader alone, on the same text.
void BM_ParseSceneObjects(benchmark::State& state) {
  const std::string text = SceneOf(state.range(0));
  for (auto _ : state) {
    auto doc = std::make_unique<Json>();
    std::string at, why;
    if (!ParseJson(text, *doc, at, why)) state.SkipWithError(why.c_str());
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  ReportPer(state, "per_object", state.range(0));
}
BENCHMARK(BM_ParseSceneObjects)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);

void BM_LoadSceneObjects(benchmark::State& state) {
  const std::string text = SceneOf(state.range(0));
  for (auto _ : state) {
    auto scene = std::make_unique<Scene>(false);
    const LoadResult r = LoadSceneText(*scene, Store(), text, "scenes/big.json");
    if (!r.ok) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(r.roots.data());
    state.PauseTiming();
    scene.reset();  // the teardown is timed in the editing tool's round below
    state.ResumeTiming();
  }
  ReportPer(state, "per_object", state.range(0));
}
BENCHMARK(BM_LoadSceneObjects)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);

// The same file with its last object spoiled: everything made is undone again.
void BM_RefuseSceneObjects(benchmark::State& state) {
  std::string text = SceneOf(state.range(0));
  text.insert(text.rfind('}'), ", \"scale\": \"big\"");
  for (auto _ : state) {
    auto scene = std::make_unique<Scene>(false);
    const LoadResult r = LoadSceneText(*scene, Store(), text, "scenes/big.json");
    if (r.ok) state.SkipWithError("a spoiled file loaded");
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  ReportPer(state, "per_object", state.range(0));
}
BENCHMARK(BM_RefuseSceneObjects)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);

void BM_EditToolRoundSceneObjects(benchmark::State& state) {
  const std::string text = SceneOf(state.range(0));
  for (auto _ : state) {
    Scene scene(false);
    const LoadResult r = LoadSceneText(scene, Store(), text, "scenes/big.json");
    if (!r.ok) state.SkipWithError(r.error.c_str());
    const std::string saved = SaveSceneText(scene);
    benchmark::DoNotOptimize(saved.data());
  }
  ReportPer(state, "per_object", state.range(0));
}
BENCHMARK(BM_EditToolRoundSceneObjects)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);

// n objects of one name and no ids: saving numbers them "Object", "Object-2", ...
void BM_EditToolRoundUnnamedObjects(benchmark::State& state) {
  std::string text = "{\"objects\": [";
  for (int64_t i = 0; i < state.range(0); ++i)
    text += i ? ", {}" : "{}";
  text += "]}";
  for (auto _ : state) {
    Scene scene(false);
    const LoadResult r = LoadSceneText(scene, Store(), text, "scenes/unnamed.json");
    if (!r.ok) state.SkipWithError(r.error.c_str());
    const std::string saved = SaveSceneText(scene);
    benchmark::DoNotOptimize(saved.data());
  }
  ReportPer(state, "per_object", state.range(0));
}
BENCHMARK(BM_EditToolRoundUnnamedObjects)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);

// A chain of n parts, each attached onto the one before; the tool resolves it (update) and
// checks that the stage can finish it. Unresolved (range 1 = 0) every part but the root is a
// problem, and the tool lists the first few.
std::string LayoutOf(int64_t n, bool update) {
  std::string parts, recs;
  for (int64_t i = 0; i < n; ++i) {
    const std::string sep = i ? ",\n" : "";
    parts += sep + "{\"parents\": [" + (i ? "\"P" + std::to_string(i - 1) + "\"" : "") +
             "], \"upInGroup\": [0, 1, 0]}";
    recs += sep + "{\"key\": \"P" + std::to_string(i) + "\", \"value\": " + std::to_string(i) + "}";
  }
  std::string order;
  for (int64_t i = 1; i < n; ++i)
    order += (i > 1 ? ", " : "") + std::to_string(i);
  return "{\"type\": \"ToyPartsAssembly\", \"fields\": {\"parts\": [\n" + parts +
         "], \"order\": [" + order + "], \"update\": " + (update ? "true" : "false") +
         ", \"recs\": [\n" + recs + "]}}\n";
}

void BM_CheckLayoutParts(benchmark::State& state) {
  RegisterAllComponents();
  const bool console = Log::ConsoleEnabled();
  Log::SetConsoleEnabled(false);
  const RecordType* type = RecordRegistry::Get().Find("ToyPartsAssembly");
  const std::string text = LayoutOf(state.range(0), state.range(1) != 0);
  for (auto _ : state) {
    Scene scene(false);
    RecordLoadResult r = LoadRecordText(scene, Store(), *type, text, "layouts/big.json");
    if (!r.ok) state.SkipWithError(r.error.c_str());
    type->validate(r.record.get());
    benchmark::DoNotOptimize(r.record.get());
  }
  Log::SetConsoleEnabled(console);
  ReportPer(state, "per_part", state.range(0));
}
BENCHMARK(BM_CheckLayoutParts)
    ->ArgNames({"parts", "update"})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);

void BM_RefuseDocumentNested100000Deep(benchmark::State& state) {
  const std::string text = "{\"objects\": [{\"id\": \"a\", \"x\": " + std::string(100000, '[') +
                           std::string(100000, ']') + "}]}";
  for (auto _ : state) {
    Json doc;
    std::string at, why;
    if (ParseJson(text, doc, at, why)) state.SkipWithError("a document 100,000 deep was read");
    benchmark::DoNotOptimize(why.data());
  }
}
BENCHMARK(BM_RefuseDocumentNested100000Deep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tf
