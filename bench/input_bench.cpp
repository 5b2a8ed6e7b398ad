// One frame of pointer dispatch through colliders in a busy scene.
#include <benchmark/benchmark.h>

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

void BM_PointerDispatch1000Colliders(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.scene();
  auto* cam = scene.CreateObject("Main Camera")->AddComponent<Camera>();
  cam->isMain = true;
  // A 40 x 25 wall of boxes in front of the camera, so the ray has many candidates.
  for (int i = 0; i < 1000; ++i) {
    SceneObject* o = scene.CreateObject("Box");
    o->transform().SetPosition({(i % 40 - 20) * 1.2f, (i / 40 - 12) * 1.2f, 30.0f + (i % 7)});
    o->AddComponent<BoxCollider>();
    o->AddComponent<Pressable>();
  }
  engine.Step();
  InputSystem& input = engine.input();
  input.Feed({PointerEvent::Kind::Move, PointerEvent::Source::Mouse, 0, {640, 360}});
  input.BeginFrame();
  for (auto _ : state)
    engine.pointerEvents().Dispatch(input);
}
BENCHMARK(BM_PointerDispatch1000Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tf
