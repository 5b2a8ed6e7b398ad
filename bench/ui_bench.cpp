// The user interface's share of a frame: pointer hit test, layout with size events and the
// draw batch, over a scene of many plain objects (no UI on them) and a small interface.
// per_object divides the UI frame by the plain objects, which is what an object without any
// UI costs the interface each frame; the 0-object run is the interface alone.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/cameras/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/render/UiBatch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBatchBuilder.h"

namespace tf {
namespace {

struct Idle : Component {
  float value = 0.0f;
};

constexpr int kPanels = 6;
constexpr int kCellsPerPanel = 8;  // each cell: an image with a label and a button

// Plain objects in small trees (a root and nine children), a few with a component.
void AddPlainObjects(Scene& scene, int64_t count) {
  Transform* root = nullptr;
  for (int64_t i = 0; i < count; ++i) {
    SceneObject* o = scene.CreateObject("Prop", i % 10 == 0 ? nullptr : root);
    if (i % 10 == 0) root = &o->transform();
    if (i % 4 == 0) o->AddComponent<Idle>();
  }
}

// An overlay canvas of panels with cells, a faded panel, and a world-space label.
void AddInterface(Scene& scene) {
  SceneObject* camera = scene.CreateObject("Main Camera");
  camera->transform().SetPosition({0, 0, -10});
  camera->AddComponent<Camera>()->isMain = true;
  Canvas* canvas = CreateCanvas(scene, "Canvas");
  for (int p = 0; p < kPanels; ++p) {
    SceneObject* panel = CreateUiObject(scene, "Panel", &canvas->transform());
    auto* prt = panel->GetComponent<RectTransform>();
    prt->anchorMin = {0.1f * static_cast<float>(p), 0.1f};
    prt->anchorMax = {0.1f * static_cast<float>(p) + 0.1f, 0.9f};
    prt->sizeDelta = {0, 0};
    panel->AddComponent<Image>();
    if (p == 0) panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    for (int c = 0; c < kCellsPerPanel; ++c) {
      SceneObject* cell = CreateUiObject(scene, "Cell", &panel->transform());
      auto* crt = cell->GetComponent<RectTransform>();
      crt->anchorMin = {0.0f, 0.125f * static_cast<float>(c)};
      crt->anchorMax = {1.0f, 0.125f * static_cast<float>(c + 1)};
      crt->sizeDelta = {-8, -8};
      cell->AddComponent<Image>();
      cell->AddComponent<Button>();
      SceneObject* label = CreateUiObject(scene, "Label", &cell->transform());
      auto* lrt = label->GetComponent<RectTransform>();
      lrt->anchorMin = {0, 0};
      lrt->anchorMax = {1, 1};
      lrt->sizeDelta = {0, 0};
      auto* text = label->AddComponent<Text>();
      text->text = "Cell " + std::to_string(c);
      text->fontSize = 18;
    }
  }
  SceneObject* world = scene.CreateObject("Income");
  world->transform().SetPosition({1, 2, 3});
  world->AddComponent<WorldText>()->text = "$ 12.5";
}

void BM_UiFrame(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.scene();
  const int64_t plain = state.range(0);
  AddPlainObjects(scene, plain);
  AddInterface(scene);
  EventSystem& ui = AttachUi(engine);
  UiBatchBuilder builder;
  UiBatch batch;
  engine.Step();
  for (auto _ : state) {
    ui.ProcessPointer(InputSystem::Of(engine));
    ui.RunLayout();
    builder.Build(scene, batch);
    benchmark::DoNotOptimize(batch.vertices.data());
  }
  state.counters["quads"] = static_cast<double>(batch.vertices.size() / 4);
  if (plain > 0) {
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(plain),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  }
}
BENCHMARK(BM_UiFrame)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tf
