// Scene event costs: raising an event to its listeners, and a receiver connecting and letting go.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/SceneEvent.h"

namespace tf {
namespace {

void BM_RaiseEvent(benchmark::State& state) {
  SceneEvent<int> event;
  int sum = 0;
  for (int64_t i = 0; i < state.range(0); ++i)
    event.AddListener([&sum](int v) { sum += v; });
  for (auto _ : state) {
    event.Invoke(1);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_RaiseEvent)->Arg(1)->Arg(10)->Arg(100);

void BM_RaiseEventToConnections(benchmark::State& state) {
  SceneEvent<int> event;
  int sum = 0;
  std::vector<ScopedConnection> held;
  for (int64_t i = 0; i < state.range(0); ++i)
    held.push_back(event.Connect([&sum](int v) { sum += v; }));
  for (auto _ : state) {
    event.Invoke(1);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_RaiseEventToConnections)->Arg(1)->Arg(10)->Arg(100);

// A receiver that comes and goes while ten others stay connected.
void BM_ConnectAndLetGo(benchmark::State& state) {
  SceneEvent<> event;
  int n = 0;
  std::vector<ScopedConnection> stay;
  for (int i = 0; i < 10; ++i)
    stay.push_back(event.Connect([&n] { ++n; }));
  for (auto _ : state) {
    ScopedConnection c = event.Connect([&n] { ++n; });
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_ConnectAndLetGo);

}  // namespace
}  // namespace tf
