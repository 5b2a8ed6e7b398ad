// Whole game frames of the game's own scene (scenes/game.json) drawn by the OpenGL device
// headless (EGL, Mesa's llvmpipe) at 1280x720, wired as the game binary wires it: the cost of a
// real game frame on the rasteriser, to set against the 200-object frame of gl_bench.cpp.
// cpu_ms_per_frame counts every thread of the process (the rasteriser's workers included).
// Each frame of steady play ends with the window's present, which waits for the drawing.
//
// BM_GlPaintFrame: a painting frame on its own, at the same size: a stroke segment fed to the
// chosen part's generator material, the feedback draw into its 512x512 paint buffer, and the
// painted part drawn with its output material over the whole screen (the close-up view).
// Argument 0: half-float buffer (RGBA16F where the device renders it); 1: 8-bit buffer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "AllocationCount.h"
#include "GameSceneBench.h"
#include "ProcessCpu.h"
#include "core/Log.h"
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
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scenerender/SceneRenderer.h"
#include "paint/PaintablePart.h"
#include "paint/SDFBuffersManager.h"
#include "paint/Settings.h"
#include "support/OffscreenGl.h"

namespace tf {
namespace {

void BM_GlGameFrameSteadyPlay(benchmark::State& state) {
  LogCapture quiet;  // the scene's info lines are not the benchmark's output
  const AssetStore assets(TF_ASSETS_DIR);
  std::unique_ptr<HeadlessWindow> window;
  std::unique_ptr<GlRenderDevice> device = OpenOffscreenGl(
      bench::GameSceneBench::kWidth, bench::GameSceneBench::kHeight, window, assets);
  if (!device) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  std::string error;
  {
    bench::GameSceneBench game;
    if (!game.Open(*device, error, [&] { window->SwapBuffers(); })) {
      state.SkipWithError(error.c_str());
      return;
    }
    bench::ResetAllocations();
    const double cpuStart = bench::ProcessCpuMs();
    for (auto _ : state) {
      bench::CountAllocations counting;
      game.Step();
    }
    const GlFrameStats& stats = device->lastFrameStats();
    state.counters["cpu_ms_per_frame"] =
        benchmark::Counter(bench::ProcessCpuMs() - cpuStart, benchmark::Counter::kAvgIterations);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["state_changes"] = stats.stateChanges;
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::Allocations()), benchmark::Counter::kAvgIterations);
  }  // the scene lets go of its GL storage before the device goes
}
BENCHMARK(BM_GlGameFrameSteadyPlay)->Unit(benchmark::kMillisecond)->UseRealTime();

// A part filling the screen and the feedback generator wired to it, made as the painting stage
// makes them.
struct PaintFrameScene {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SceneRenderer> renderer;
  std::shared_ptr<Settings> settings = std::make_shared<Settings>();
  std::shared_ptr<Material> generator, output;

  bool Open(GlRenderDevice& device, RenderTextureFormat format) {
    engine = std::make_unique<Engine>(EngineConfig{}, std::make_shared<AssetStore>(TF_ASSETS_DIR));
    renderer = std::make_unique<SceneRenderer>(*engine, device);
    Screen::SetResolution(bench::GameSceneBench::kWidth, bench::GameSceneBench::kHeight);
    settings->paintSDFBufferPrefab =
        std::make_shared<RenderTexture>(RenderTextureDescriptor(512, 512, format));
    Settings::Init(settings);
    Scene& scene = engine->scene();

    SceneObject* cam = scene.CreateObject("Main Camera");
    cam->transform().SetPosition({0.0f, 0.0f, -0.45f});
    auto* main = cam->AddComponent<Camera>();
    main->isMain = true;
    main->nearClipPlane = 0.05f;
    main->cullingMask = ~(1u << 20);
    scene.CreateObject("Key Light")->AddComponent<Light>();

    SceneObject* partObj = scene.CreateObject("Part");
    partObj->AddComponent<MeshFilter>()->mesh = Primitives::Quad();
    partObj->AddComponent<MeshRenderer>()->SetMaterial(
        Material::Create(Shader::Load("shaders/lit.json")));
    auto* part = partObj->AddComponent<PaintablePart>();
    if (!part->paintSDFBuffer()) return false;

    SceneObject* rig = scene.CreateObject("Paint Buffers");
    rig->SetLayer(20);
    rig->transform().SetPosition({0.0f, -50.0f, 0.0f});
    auto* feedback = rig->AddComponent<Camera>();
    feedback->fieldOfView = 90.0f;
    feedback->clearFlags = CameraClearFlags::Nothing;
    feedback->cullingMask = 1u << 20;
    SceneObject* quad = scene.CreateObject("Feedback Quad", &rig->transform());
    quad->SetLayer(20);
    quad->transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    quad->transform().SetLocalScale({4.0f, 4.0f, 1.0f});
    quad->AddComponent<MeshFilter>()->mesh = Primitives::Quad();
    auto* buffers = rig->AddComponent<SDFBuffersManager>();
    buffers->feedbackMR = quad->AddComponent<MeshRenderer>();

    generator = Material::Create(Shader::Load("shaders/paint_sdf_gen.json"));
    generator->SetMainTexture(part->paintSDFBuffer());
    output = Material::Create(Shader::Load("shaders/paint_output.json"));
    output->SetTexture("SDFTex", part->paintSDFBuffer());
    output->SetColor("BaseColor", Color{0.2f, 0.4f, 0.9f, 1.0f});
    partObj->GetComponent<MeshRenderer>()->SetMaterial(output);
    engine->Step();
    return buffers->SetSDFGen(generator);
  }
};

void BM_GlPaintFrame(benchmark::State& state) {
  LogCapture quiet;
  const AssetStore assets(TF_ASSETS_DIR);
  std::unique_ptr<HeadlessWindow> window;
  std::unique_ptr<GlRenderDevice> device = OpenOffscreenGl(
      bench::GameSceneBench::kWidth, bench::GameSceneBench::kHeight, window, assets);
  if (!device) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  const RenderTextureFormat format =
      state.range(0) == 0 ? RenderTextureFormat::ARGBHalf : RenderTextureFormat::ARGB32;
  {
    PaintFrameScene paint;
    if (!paint.Open(*device, format)) {
      state.SkipWithError("the painting scene could not be set up");
      return;
    }
    static const ShaderPropertyId kStroke = PropertyToID("_Stroke");
    static const ShaderPropertyId kReady = PropertyToID("_Ready");
    static const ShaderPropertyId kBrush = PropertyToID("Brush");
    Vec2 last{0.5f, 0.5f};
    int frame = 0;
    // Warm-up: the first frames build the programs and the feedback copy's scratch texture.
    for (int i = 0; i < 3; ++i)
      paint.engine->Step();
    bench::ResetAllocations();
    const double cpuStart = bench::ProcessCpuMs();
    for (auto _ : state) {
      bench::CountAllocations counting;
      // The pointer circles over the part; every frame sends one segment.
      const float a = 0.05f * static_cast<float>(++frame);
      const Vec2 next{0.5f + 0.3f * std::cos(a), 0.5f + 0.3f * std::sin(a)};
      paint.generator->SetVector(kStroke, Vec4{last.x, last.y, next.x, next.y});
      paint.generator->SetFloat(kReady, 1.0f);
      paint.output->SetVector(kBrush, Vec4{next.x, next.y, 1.0f, 1.0f});
      last = next;
      paint.engine->Step();
      window->SwapBuffers();
    }
    const GlFrameStats& stats = device->lastFrameStats();
    state.counters["cpu_ms_per_frame"] =
        benchmark::Counter(bench::ProcessCpuMs() - cpuStart, benchmark::Counter::kAvgIterations);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["feedback_copies"] = stats.feedbackCopies;
    state.counters["state_changes"] = stats.stateChanges;
    state.counters["float_buffer"] =
        device->FormatFor(format).internalFormat == GL_RGBA16F ? 1.0 : 0.0;
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::Allocations()), benchmark::Counter::kAvgIterations);
  }
}
BENCHMARK(BM_GlPaintFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tf
