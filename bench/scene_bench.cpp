// Frame-loop costs per object: per-frame work, routines, and instancing a template.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/data/TypeBuilder.h"
#include "engine/loop/Engine.h"
#include "engine/time/Time.h"

namespace tf {
namespace {

// Measures what one engine frame costs per object, and what copying a template costs. The frame
// benchmarks fill a scene with state.range(0) objects, run one untimed frame, then time
// Engine::Step alone, so the work under test is reached through the engine's own loop. Components
// do small arithmetic on their own fields, and the routines write into those same fields by
// reference. The template benchmark instead builds its tree once and times Instantiate, with no
// frames run.
struct Mover : Component {
  float acc = 0;
  Vec3 v{0.0f};
  void Update() override {
    const float dt = Time::deltaTime();
    acc += dt * 1.0001f;
    // The damping keeps v bounded over long runs: with a steady dt it settles near 1000 * dt,
    // about 16.7 for dt = 1/60.
    v = v * 0.999f + Vec3(dt, 0, 0);
  }
};

struct Idle : Component {
  float acc = 1;
};

// acc and rng are held by reference across waits, so both must outlive every resumption. The
// caller draws a different first wait for each routine, which spreads the wake-ups over frames.
Routine HalveNow(float& acc, double first, std::mt19937& rng) {
  std::uniform_real_distribution<double> wait(0.05, 0.15);
  co_await WaitSeconds(first);
  while (true) {
    acc *= 0.5f;
    co_await WaitSeconds(wait(rng));
  }
}

Routine EveryFrame(float& acc) {
  while (true) {
    co_await WaitNextFrame();
    acc += 1.0f;
  }
}

void ReportPerObject(benchmark::State& state, int64_t objects) {
  // The rate multiplies objects by iterations and divides by time; inverting gives seconds per
  // object per frame. A 2 ms frame over 1000 objects reports 2 us.
  state.counters["per_object"] = benchmark::Counter(
      static_cast<double>(objects),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PerFrameWork(benchmark::State& state) {
  Engine engine;
  const int64_t n = state.range(0);
  for (int64_t i = 0; i < n; ++i)
    engine.scene().CreateObject("M")->AddComponent<Mover>();
  engine.Step();
  for (auto _ : state)
    engine.Step();
  ReportPerObject(state, n);
}
BENCHMARK(BM_PerFrameWork)->Arg(1000)->Arg(10000);

void BM_PerFrameWorkAndTimedRoutine(benchmark::State& state) {
  Engine engine;
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> first(0.05, 0.15);
  const int64_t n = state.range(0);
  for (int64_t i = 0; i < n; ++i) {
    auto* m = engine.scene().CreateObject("M")->AddComponent<Mover>();
    m->StartRoutine(HalveNow(m->acc, first(rng), rng));
  }
  engine.Step();
  for (auto _ : state)
    engine.Step();
  ReportPerObject(state, n);
}
BENCHMARK(BM_PerFrameWorkAndTimedRoutine)->Arg(1000)->Arg(10000);

void BM_RoutineEveryFrame(benchmark::State& state) {
  Engine engine;
  const int64_t n = state.range(0);
  for (int64_t i = 0; i < n; ++i) {
    // Idle has no Update, so the routine is the only work these objects add.
    auto* c = engine.scene().CreateObject("R")->AddComponent<Idle>();
    c->StartRoutine(EveryFrame(c->acc));
  }
  engine.Step();
  for (auto _ : state)
    engine.Step();
  ReportPerObject(state, n);
}
BENCHMARK(BM_RoutineEveryFrame)->Arg(1000)->Arg(10000);

// A template of 100 objects, three components each, with references inside the tree.
struct PartA : Component {
  Ref<SceneObject> sibling;
  float speed = 1;
  static void Describe(TypeBuilder<PartA>& b) {
    b.Field("sibling", &PartA::sibling).Field("speed", &PartA::speed);
  }
};
struct PartB : Component {
  Ref<PartA> a;
  Vec3 offset{0.0f};
  static void Describe(TypeBuilder<PartB>& b) {
    b.Field("a", &PartB::a).Field("offset", &PartB::offset);
  }
};
struct PartC : Component {
  int count = 3;
  std::string label = "part";
  static void Describe(TypeBuilder<PartC>& b) {
    b.Field("count", &PartC::count).Field("label", &PartC::label);
  }
};

void BM_Instantiate100ObjectTemplate(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.scene();
  SceneObject* holder = scene.CreateObject("Templates");
  holder->SetActive(false);
  SceneObject* root = scene.CreateObject("Toy", &holder->transform());
  std::vector<SceneObject*> all{root};
  for (int i = 1; i < 100; ++i) {
    // i / 4 is below i, so the parent already exists: objects 1 to 3 go under the root, 4 to 7
    // under object 1, and 99 under object 24.
    Transform* parent = &all[static_cast<size_t>(i / 4)]->transform();
    all.push_back(scene.CreateObject("Part", parent));
  }
  for (size_t i = 0; i < all.size(); ++i) {
    auto* a = all[i]->AddComponent<PartA>();
    // Needs the full list, since it points ahead; the last object wraps round to the root.
    a->sibling = all[(i + 1) % all.size()];
    all[i]->AddComponent<PartB>()->a = a;
    all[i]->AddComponent<PartC>();
  }
  for (auto _ : state) {
    SceneObject* copy = scene.Instantiate(*root);
    benchmark::DoNotOptimize(copy);
    // Removing the copy is untimed, and flushing each round keeps copies from piling up in the
    // scene.
    state.PauseTiming();
    scene.Destroy(copy);
    scene.FlushDestroyed();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate100ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tf

BENCHMARK_MAIN();
