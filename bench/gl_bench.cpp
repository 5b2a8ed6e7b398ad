// The OpenGL device headless (EGL, Mesa's llvmpipe): frames of 200 lit objects and 50 UI
// elements at 1280x720, with draw calls, state changes and heap allocations per frame.
//
// Sections: the scene; benchmarks.
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "ProcessCpu.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/Screen.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/loop/Engine.h"
#include "engine/platform/HeadlessWindow.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UiBatch.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scenerender/SceneRenderer.h"
#include "support/OffscreenGl.h"

namespace tf {
namespace {

using bench::CountAllocations;

// --- The scene ---

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kObjects = 200;
constexpr int kUiElements = 50;

// Holds everything a benchmark draws, in two forms: the scene that the renderer walks, and the
// flat lists draws, matrices and ui that the device loop submits directly. Build fills both from
// the same objects, so the two benchmarks draw the same content.
struct GlBenchScene {
  std::shared_ptr<AssetStore> assets = std::make_shared<AssetStore>(TF_ASSETS_DIR);
  std::unique_ptr<HeadlessWindow> window;
  std::unique_ptr<GlRenderDevice> device;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SceneRenderer> renderer;
  UiBatch ui;
  // The mesh pointers are raw and keep nothing alive, while the materials are shared. Entry i
  // belongs with matrices[i], so the two lists must grow together.
  std::vector<std::pair<const Mesh*, std::shared_ptr<Material>>> draws;
  std::vector<Mat4> matrices;

  // On false the engine and renderer were never made, so the caller must stop there.
  bool Open() {
    device = OpenOffscreenGl(kWidth, kHeight, window, *assets);
    if (!device) return false;
    engine = std::make_unique<Engine>(EngineConfig{}, assets);
    Screen::SetResolution(kWidth, kHeight);
    renderer = std::make_unique<SceneRenderer>(*engine, *device);
    Build();
    // The hook captures this and reads ui at every frame, so the struct must stay where it is once
    // opened.
    renderer->SetUIHook([this](RenderDevice& d) { d.DrawUi(ui); });
    // One frame runs before the callers reset the allocation count, which keeps its allocations
    // out of the figures.
    engine->Step();
    return true;
  }
  // Users go before what they use: the renderer refers to the engine and the device, and the
  // device was opened together with the window.
  ~GlBenchScene() {
    renderer.reset();
    engine.reset();
    device.reset();
    window.reset();
  }

  void Build() {
    Scene& scene = engine->scene();
    SceneObject* camObj = scene.CreateObject("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->isMain = true;
    SceneObject* key = scene.CreateObject("Key");
    key->transform().SetForward({0.3f, -0.6f, 1.0f});
    key->AddComponent<Light>()->type = LightType::Directional;
    // The lamps stand at x = -6, -2, 2 and 6, three units nearer than the objects at z = 12, so a
    // range of 6 reaches only part of the grid.
    for (int i = 0; i < 4; ++i) {
      SceneObject* lamp = scene.CreateObject("Lamp");
      lamp->transform().SetPosition({-6.0f + 4.0f * i, 2.0f, 9.0f});
      lamp->AddComponent<Light>()->range = 6.0f;
    }
    auto lit = Shader::Load("shaders/lit.json");
    const std::shared_ptr<Mesh> meshes[] = {Primitives::Box(), Primitives::Sphere(),
                                            Primitives::Cylinder(), Primitives::Torus()};
    for (int i = 0; i < kObjects; ++i) {
      SceneObject* o = scene.CreateObject("Toy");
      // Twenty columns by ten rows. Object 47 is column 7, row 2: it sits at x = -2.35, y = -2.5,
      // turned 30 degrees about x and 140 about y, and 47 % 4 = 3 makes it a torus.
      const int col = i % 20, row = i / 20;
      o->transform().SetPosition({-9.0f + col * 0.95f, -4.5f + row * 1.0f, 12.0f});
      o->transform().SetEulerAngles({15.0f * row, 20.0f * col, 0.0f});
      o->transform().SetLocalScale(Vec3{0.6f});
      const auto& mesh = meshes[i % 4];
      o->AddComponent<MeshFilter>()->mesh = mesh;
      // Each object gets its own material, though the shader is shared by all and each mesh by 50
      // objects.
      auto m = Material::Create(lit);
      m->SetColor({0.3f + 0.7f * (col / 20.0f), 0.4f, 0.3f + 0.7f * (row / 10.0f), 1.0f});
      o->AddComponent<MeshRenderer>()->SetMaterial(m);
      draws.emplace_back(mesh.get(), m);
      // Taken after position, rotation and scale are set; a later change to the transform would
      // not reach the device loop.
      matrices.push_back(o->transform().localToWorldMatrix());
    }
    auto icon = std::make_shared<Texture2D>(16, 16);
    icon->Fill({0.9f, 0.8f, 0.3f, 1.0f});
    for (int i = 0; i < kUiElements; ++i) {
      const float x = 20.0f + (i % 10) * 120.0f, y = 20.0f + (i / 10) * 60.0f;
      // Vertices are shared in one array, so each element's indices are offset by the count before
      // it. Element 3 starts at vertex 12 and gets indices 12, 13, 14, 12, 14, 15.
      const uint32_t base = static_cast<uint32_t>(ui.vertices.size());
      const Color c{1.0f, 1.0f, 1.0f, 0.8f};
      ui.vertices.push_back({{x, y, 0}, {0, 0}, c});
      ui.vertices.push_back({{x + 100, y, 0}, {1, 0}, c});
      ui.vertices.push_back({{x + 100, y + 40, 0}, {1, 1}, c});
      ui.vertices.push_back({{x, y + 40, 0}, {0, 1}, c});
      UiDrawCommand cmd;
      if (i % 2) cmd.texture = icon;  // alternate textures: one command per element
      // Read before the six indices are appended, so it marks where they begin: 18 for element 3.
      cmd.firstIndex = static_cast<uint32_t>(ui.indices.size());
      cmd.indexCount = 6;
      for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
        ui.indices.push_back(base + k);
      ui.commands.push_back(cmd);
    }
  }

  // Waits for the GPU (llvmpipe) to finish the frame, so the time is the frame's.
  void Finish() {
    // Static, so the buffer is made once and reused by later frames.
    static std::vector<uint8_t> pixel(4);
    device->SetRenderTarget(nullptr);
    device->ReadPixels(0, 0, 1, 1, pixel);
  }
};

// allocs and cpuMs are totals over the run, which kAvgIterations divides by the iterations: 500 ms
// over 100 frames shows as 5. stats describes the last frame alone, which stands for the rest
// because every frame draws the same content.
void Report(benchmark::State& state, const GlFrameStats& stats, int64_t allocs, double cpuMs) {
  // Every thread of the process: the rasteriser's workers do the drawing.
  state.counters["cpu_ms_per_frame"] =
      benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
  // The library multiplies this 1 by the iterations and divides by the time: 120 frames in 2
  // seconds give 60.
  state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["state_changes"] = stats.stateChanges;
  // A constant 250 from the scene's size, to set beside draw_calls.
  state.counters["visible_plus_ui"] = kObjects + kUiElements;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}

// --- Benchmarks ---

// A whole render phase: the scene renderer's camera and light collection plus the device.
void BM_GlSceneFrame(benchmark::State& state) {
  GlBenchScene s;
  if (!s.Open()) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  bench::ResetAllocations();
  const double cpuStart = bench::ProcessCpuMs();
  for (auto _ : state) {
    {
      // The inner block ends the counting before Finish, so the pixel read-back adds no
      // allocations to the figure, though its wait is still part of the iteration's time.
      CountAllocations counting;
      // Only the render phase runs; the engine is not stepped, so the objects stay as Open left
      // them.
      s.renderer->RenderFrame();
    }
    s.Finish();
  }
  Report(state, s.device->lastFrameStats(), bench::Allocations(), bench::ProcessCpuMs() - cpuStart);
}
BENCHMARK(BM_GlSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The device's draw loop alone: target, camera, clear, 200 meshes, the UI batch.
void BM_GlDeviceDrawLoop(benchmark::State& state) {
  GlBenchScene s;
  if (!s.Open()) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  GlRenderDevice& d = *s.device;
  // Build marked its camera as the main one. Its matrices are read once, outside the loop, so
  // working them out is not part of the measured frame.
  Camera* cam = Camera::main();
  CameraData camera;
  camera.view = cam->viewMatrix();
  camera.projection = cam->projectionMatrix();
  bench::ResetAllocations();
  const double cpuStart = bench::ProcessCpuMs();
  for (auto _ : state) {
    {
      CountAllocations counting;
      d.BeginFrame();
      d.SetRenderTarget(nullptr);
      d.SetCamera(camera);
      d.Clear(true, true, colors::black);
      // Goes straight through the prepared lists, with no scene walk or light collection.
      for (size_t i = 0; i < s.draws.size(); ++i)
        d.DrawMesh(*s.draws[i].first, *s.draws[i].second, s.matrices[i]);
      d.DrawUi(s.ui);
      d.EndFrame();
    }
    s.Finish();
  }
  // The statistics are read after the loop, when the last EndFrame has closed its frame.
  Report(state, d.lastFrameStats(), bench::Allocations(), bench::ProcessCpuMs() - cpuStart);
}
BENCHMARK(BM_GlDeviceDrawLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tf
