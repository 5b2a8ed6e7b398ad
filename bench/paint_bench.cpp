// Frames of the painting stage with the brush down and sweeping round a part whose mesh
// collider has 5,000 triangles (a 50 x 51 sphere), on the null render device, for a toy of one
// paintable part and of sixteen:
//   BM_PaintStepDenseMesh   the painting manager's per-frame step alone: the ray cast from the
//                           pointer that reports the texture coordinate, and the material writes
//                           (stroke, brush, "_Ready", colours) and the paint effect's move
//   BM_PaintFrameDenseMesh  the whole frame the step is part of, the render on the null device
//                           included
// Both report the heap allocations per frame (steady painting must keep them at zero), the
// stroke segments sent per frame (the brush moves past the length threshold every frame), and
// the draws into paint buffers per frame: one stroke quad, however many parts the toy has.
//
// The stage is the painting tests' own (tests/paint/PaintManagerFixture.h), with the dense
// sphere as its part B and the game scene's thresholds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "core/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraServices.h"
#include "engine/cameras/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/loop/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/scenerender/SceneRenderer.h"
#include "engine/ui/EventSystem.h"
#include "paint/ModelPaintManager.h"
#include "paint/PaintManagerFixture.h"
#include "paint/PaintablePart.h"

namespace tf {
namespace {

using Clock = std::chrono::steady_clock;
using K = PointerEvent::Kind;

constexpr int kWidth = 1280, kHeight = 720;
// 50 segments x 51 rings: 5,000 triangles (a pole's ring has one triangle per segment).
constexpr int kSphereSegments = 50, kSphereRings = 51;
constexpr size_t kSphereTriangles = 5000;
// The pointer's lap round the sphere's face: 24 points 25 degrees off the line of sight, so each
// step moves the texture coordinate by about 0.02, past the length threshold.
constexpr int kLapPoints = 24;
constexpr float kLapAngle = 25.0f * kDeg2Rad;

// The painting stage, its part B (a dense sphere) chosen and its close-up camera settled, and a
// press held on it past the tap time; Frame() moves the brush on by one point of its lap.
struct DenseMeshPainting {
  // The device outlives the engine: the paint buffers give their storage back to it.
  NullRenderDevice device{kWidth, kHeight};
  Engine engine{EngineConfig{.fixedFrameDelta = 1.0 / 60.0}};
  std::unique_ptr<SceneRenderer> renderer;
  std::unique_ptr<test::PaintManagerStage> stage;
  ModelPaintManager* manager = nullptr;
  std::vector<const RenderTexture*> buffers;  // every part's paint buffer
  std::vector<Vec2> lap;                      // screen points round the sphere's face
  size_t next = 0;
  size_t triangles = 0;  // in the chosen part's collider
  std::string error;

  explicit DenseMeshPainting(int parts) {
    AttachInput(engine);
    AttachPhysics(engine);
    AttachUi(engine);
    AttachCameraServices(engine);
    renderer = std::make_unique<SceneRenderer>(engine, device);
    Screen::SetResolution(kWidth, kHeight);
    stage = std::make_unique<test::PaintManagerStage>(engine);
    if (!stage->error.empty()) {
      error = stage->error;
      return;
    }
    manager = stage->manager;
    manager->lengthTreshold = 0.01f;  // as the game's scene has them
    manager->tapTimeTreshold = 0.15f;
    BuildToy(parts);
    manager->Initialize(stage->level);
    engine.Run(10);  // the model shows at once (nothing under the camera)
    if (manager->partRefs.size() != static_cast<size_t>(parts)) {
      error = "the toy has " + std::to_string(manager->partRefs.size()) + " parts";
      return;
    }
    for (const ModelPaintManager::PaintableRef& ref : manager->partRefs)
      buffers.push_back(ref.part->paintSDFBuffer().get());
    if (ChooseDenseSphere()) HoldOnIt();
  }

  ~DenseMeshPainting() {
    stage.reset();
    renderer.reset();
  }

  // Part B becomes the dense sphere; part A stays for a toy of two or more parts, and the rest
  // are plain quads in a row above.
  void BuildToy(int parts) {
    for (PaintablePart* part : stage->toy->GetComponentsInChildren<PaintablePart>(true)) {
      if (part->name() == "Part B") {
        part->GetComponent<MeshFilter>()->mesh =
            Primitives::MakeSphere(kSphereSegments, kSphereRings);
      } else if (part->name() == "Part A" && parts < 2) {
        part->object().SetActive(false);  // an inactive part is not one of the model's parts
      }
    }
    for (int i = 2; i < parts; ++i)
      stage->AddPart("Part " + std::to_string(i), Vec3{-4.0f + 0.6f * static_cast<float>(i), 3, 0},
                     Vec2{1, 1});
  }

  PaintablePart* DenseSphere() const {
    for (const ModelPaintManager::PaintableRef& ref : manager->partRefs)
      if (ref.part && ref.part->name() == "Part B") return ref.part.get();
    return nullptr;
  }

  Vec2 ScreenOf(Vec3 world) const {
    const Vec3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }

  void Feed(K kind, Vec2 at) {
    InputSystem::Of(engine).Feed({kind, PointerEvent::Source::Mouse, 0, at});
  }

  // A short press on the sphere (clear of the toy's drag sphere) chooses it; its close-up camera
  // then takes over the view over two seconds.
  bool ChooseDenseSphere() {
    PaintablePart* sphere = DenseSphere();
    if (!sphere) {
      error = "the toy has no part B";
      return false;
    }
    const Vec2 at = ScreenOf(sphere->transform().position());
    Feed(K::Move, at);
    Feed(K::Down, at);
    engine.Run(2);
    Feed(K::Up, at);
    engine.Run(2);
    if (manager->currentPart() != sphere) {
      error = "the press did not choose the sphere";
      return false;
    }
    const MeshCollider* collider = sphere->GetComponent<MeshCollider>();
    triangles = collider && collider->mesh() ? collider->mesh()->triangles().size() / 3 : 0;
    if (triangles != kSphereTriangles) {
      error = "the sphere's collider has " + std::to_string(triangles) + " triangles";
      return false;
    }
    engine.Run(150);
    return true;
  }

  // The lap round the face the main camera sees, and a press held at its start past the tap
  // time. Painting then goes on until the paint effect's first particles have died, so its
  // particle count and every other list on the way has reached its steady size.
  void HoldOnIt() {
    const Vec3 centre = DenseSphere()->transform().position();
    const Vec3 toCamera = Normalized(Camera::main()->transform().position() - centre);
    const Vec3 side = Normalized(Cross(toCamera, vec3::up));
    const Vec3 up = Cross(side, toCamera);
    for (int i = 0; i < kLapPoints; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / kLapPoints;
      const Vec3 out = toCamera * std::cos(kLapAngle) +
                       (side * std::cos(a) + up * std::sin(a)) * std::sin(kLapAngle);
      lap.push_back(ScreenOf(centre + out * 0.5f));
    }
    Feed(K::Move, lap[0]);
    Feed(K::Down, lap[0]);
    engine.Run(12);  // 0.2 s: past the tap time
    const ParticleSystem* effect = manager->effect();
    const float settle = 1.0f + (effect ? effect->startLifetime : 0.0f);
    for (int i = 0; i < static_cast<int>(settle * 60.0f); ++i)
      Frame();
    if (manager->tapTime <= manager->tapTimeTreshold) error = "the press never reached the part";
    device.ClearLog();
  }

  void Frame() {
    Feed(K::Move, lap[next]);
    next = (next + 1) % lap.size();
    engine.Step();
  }

  // Draws into any paint buffer since the log was last cleared.
  int BufferDraws() const {
    int draws = 0;
    for (const NullRenderDevice::Command& c : device.commands())
      if (c.op == NullRenderDevice::Op::DrawMesh)
        for (const RenderTexture* b : buffers)
          if (c.target == b) ++draws;
    return draws;
  }
};

// What every painting frame adds up; reported per frame.
struct FrameTally {
  int64_t segments = 0;
  int64_t bufferDraws = 0;

  void Report(benchmark::State& state, const DenseMeshPainting& painting) const {
    state.counters["collider_triangles"] = static_cast<double>(painting.triangles);
    const auto perFrame = [](int64_t n) {
      return benchmark::Counter(static_cast<double>(n), benchmark::Counter::kAvgIterations);
    };
    state.counters["allocs_per_frame"] = perFrame(bench::Allocations());
    state.counters["segments_per_frame"] = perFrame(segments);
    state.counters["buffer_draws_per_frame"] = perFrame(bufferDraws);
  }
};

bool Open(benchmark::State& state, const DenseMeshPainting& painting) {
  if (painting.error.empty()) return true;
  state.SkipWithError(painting.error.c_str());
  return false;
}

void BM_PaintStepDenseMesh(benchmark::State& state) {
  LogCapture quiet;
  Clock::duration stepTime{};  // outlives the engine and its hook
  DenseMeshPainting painting(static_cast<int>(state.range(0)));
  if (!Open(state, painting)) return;
  // The engine no longer runs the step itself: a hook at the same point of the frame (after the
  // pointer events, before the components' per-frame work) runs and times it.
  ModelPaintManager* manager = painting.manager;
  manager->SetEnabled(false);
  painting.engine.AddPhaseHook(FramePhase::Pointer, [manager, &stepTime] {
    bench::CountAllocations counting;
    const Clock::time_point start = Clock::now();
    manager->Update();
    stepTime = Clock::now() - start;
  });
  FrameTally tally;
  bench::ResetAllocations();
  for (auto _ : state) {
    const Vec2 before = manager->p1;
    painting.Frame();
    state.SetIterationTime(std::chrono::duration<double>(stepTime).count());
    tally.segments += manager->p1 != before ? 1 : 0;
    tally.bufferDraws += painting.BufferDraws();
    painting.device.ClearLog();
  }
  if (bench::Allocations() > 0)
    state.SkipWithError("the painting step allocated on the heap (break on tf_counted_allocation)");
  tally.Report(state, painting);
}
BENCHMARK(BM_PaintStepDenseMesh)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_PaintFrameDenseMesh(benchmark::State& state) {
  LogCapture quiet;
  DenseMeshPainting painting(static_cast<int>(state.range(0)));
  if (!Open(state, painting)) return;
  ModelPaintManager* manager = painting.manager;
  FrameTally tally;
  bench::ResetAllocations();
  for (auto _ : state) {
    const Vec2 before = manager->p1;
    const Clock::time_point start = Clock::now();
    {
      bench::CountAllocations counting;
      painting.Frame();
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    tally.segments += manager->p1 != before ? 1 : 0;
    tally.bufferDraws += painting.BufferDraws();
    painting.device.ClearLog();
  }
  if (bench::Allocations() > 0)
    state.SkipWithError(
        "the painting frame allocated on the heap (break on tf_counted_allocation)");
  tally.Report(state, painting);
}
BENCHMARK(BM_PaintFrameDenseMesh)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace tf
