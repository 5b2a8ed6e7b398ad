// The input path: pointer dispatch through colliders in a busy scene, and whole frames of
// input sampling and dispatch with their heap allocations (steady play must make none).
#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocationCount.h"
#include "engine/cameras/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"

namespace tf {
namespace {

struct Pressable : Component {
  int presses = 0;
  void OnMouseDown() override { ++presses; }
  void OnMouseOver() override { ++presses; }
};

// A 40 x 25 wall of boxes in front of the camera, so the ray has many candidates.
void BuildWall(Scene& scene) {
  auto* cam = scene.CreateObject("Main Camera")->AddComponent<Camera>();
  cam->isMain = true;
  for (int i = 0; i < 1000; ++i) {
    SceneObject* o = scene.CreateObject("Box");
    o->transform().SetPosition({(i % 40 - 20) * 1.2f, (i / 40 - 12) * 1.2f, 30.0f + (i % 7)});
    o->AddComponent<BoxCollider>();
    o->AddComponent<Pressable>();
  }
}

void BM_PointerDispatch1000Colliders(benchmark::State& state) {
  Engine engine;
  BuildWall(engine.scene());
  engine.Step();
  InputSystem& input = InputSystem::Of(engine);
  input.Feed({PointerEvent::Kind::Move, PointerEvent::Source::Mouse, 0, {640, 360}});
  input.BeginFrame();
  for (auto _ : state)
    PointerEvents::Of(engine).Dispatch(input, engine.scene());
}
BENCHMARK(BM_PointerDispatch1000Colliders)->Unit(benchmark::kMicrosecond);

// Frames of input only: a feeder (as a script or the bot) moves the mouse every frame and taps
// with the mouse or a finger now and then; each frame samples and dispatches it.
void BM_InputFramesMovesAndTaps(benchmark::State& state) {
  Engine engine;
  BuildWall(engine.scene());
  engine.Step();
  InputSystem& input = InputSystem::Of(engine);
  PointerEvents& pointer = PointerEvents::Of(engine);
  int frame = 0;
  InputFeederConnection feeder = input.AddFeeder([&frame](InputSystem& in) {
    using K = PointerEvent::Kind;
    using S = PointerEvent::Source;
    const float a = 0.05f * static_cast<float>(frame);
    const Vec2 at{640 + 300 * std::cos(a), 360 + 200 * std::sin(a)};
    in.Feed({K::Move, S::Mouse, 0, at});
    const S source = (frame / 40) % 2 == 0 ? S::Mouse : S::Touch;
    if (frame % 40 == 10) in.Feed({K::Down, source, 0, at});
    if (frame % 40 == 20) in.Feed({K::Up, source, 0, at});
  });
  // Warm up: every buffer has reached its steady size.
  for (; frame < 400; ++frame) {
    input.BeginFrame();
    pointer.Dispatch(input, engine.scene());
  }
  bench::ResetAllocations();
  for (auto _ : state) {
    bench::CountAllocations counting;
    input.BeginFrame();
    pointer.Dispatch(input, engine.scene());
    ++frame;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(bench::Allocations()),
                                                          benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_InputFramesMovesAndTaps)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tf
