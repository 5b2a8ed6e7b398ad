// Frames of the assembly stage with a group of four parts on display, after its wave: with
// nothing held, and with a part held on the way to the drop zone (its drag step each frame).
// Reports the frame's time and its heap allocations, which steady play must keep at zero.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocationCount.h"
#include "assembly/AssemblyManager.h"
#include "assembly/AssemblyVFX.h"
#include "assembly/ToyDropZone.h"
#include "assembly/ToyPart.h"
#include "assembly/ToyPartsAssembly.h"
#include "core/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Scene.h"

namespace tf {
namespace {

// The box is made under the scene's template root, not among the live objects, so a layout entry
// can name it as its prefab.
SceneObject* BoxTemplate(Scene& scene, const std::string& name, Vec3 scale) {
  SceneObject* o = scene.CreateObject(name, &scene.templateRoot());
  o->transform().SetLocalScale(scale);
  o->AddComponent<MeshFilter>()->mesh = Primitives::Box();
  o->AddComponent<MeshRenderer>();
  return o;
}

// A stand and eight parts attaching onto it; the first group of four on display.
struct AssemblyStage {
  // Owns the scene; camera below points into it and is valid only as long as the engine is.
  Engine engine;
  Camera* camera = nullptr;

  AssemblyStage() {
    AttachInput(engine);
    AttachPhysics(engine);
    Screen::SetResolution(800, 600);
    Scene& scene = engine.scene();
    SceneObject* camObj = scene.CreateObject("Main Camera");
    camObj->transform().SetPosition({0.0f, 2.0f, -8.0f});
    camObj->transform().SetRotation(Euler(8.0f, 0.0f, 0.0f));
    camera = camObj->AddComponent<Camera>();
    camera->isMain = true;

    auto layout = std::make_shared<ToyPartsAssembly>();
    // Index 0 is the stand and 1 to 8 are the parts; the ids in parentIds, childsId and order are
    // indices into this array.
    layout->parts.resize(9);
    layout->parts[0].prefab = TemplateRef{BoxTemplate(scene, "Stand", {1.0f, 0.2f, 1.0f})};
    for (int32_t i = 1; i < 9; ++i) {
      ToyPartsSet::Part& p = layout->parts[static_cast<size_t>(i)];
      p.prefab = TemplateRef{BoxTemplate(scene, "Part " + std::to_string(i), Vec3{0.3f})};
      // The link is written from both ends: each part names the stand as its parent, and the stand
      // lists the part among its children. A part added here needs both, and a place in order,
      // which runs 1 to 8 and leaves the stand out.
      p.parentIds = {0};
      p.upInGroup = Vec3{0.0f, 1.0f, 0.0f};
      layout->parts[0].childsId.push_back(i);
      layout->order.push_back(i);
    }
    layout->origin = Vec3{0.0f, 0.0f, 2.0f};

    SceneObject* managerObj = scene.CreateObject("Assembly Manager");
    auto* manager = managerObj->AddComponent<AssemblyManager>();
    // Switched off while its fields are filled in, so that when it is enabled below the effects,
    // the group position and the layout are already set.
    manager->SetEnabled(false);
    auto* vfx = managerObj->AddComponent<AssemblyVFX>();
    vfx->highlightColors = {colors::white, colors::white};
    manager->assemblyVFX = vfx;
    manager->groupsPos = Vec3{3.0f, 0.0f, 2.0f};
    manager->assemblyData = layout;
    manager->SetEnabled(true);
    engine.Run(150);  // slide-in and wave
  }

  // These two are static and outlive the stage, while each benchmark run builds a new stage in the
  // same process. The body runs before the engine member is destroyed, so they are cleared while
  // the scene still exists.
  ~AssemblyStage() {
    AssemblyManager::droppedPart.Reset();
    ToyDropZone::self.Reset();
  }

  Vec2 ScreenPointOf(Vec3 world) const {
    const Vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
};

// Expects a stage already in the state to be measured. The reset drops what the set-up counted,
// and the counting scope covers the engine's step alone.
void RunSteady(benchmark::State& state, AssemblyStage& stage) {
  bench::ResetAllocations();
  for (auto _ : state) {
    bench::CountAllocations counting;
    stage.engine.Step();
  }
  // A single allocation fails the run: one in 1000 iterations would show as only 0.001 in the
  // average below.
  if (bench::Allocations() > 0)
    state.SkipWithError("steady play allocated on the heap (break on tf_counted_allocation)");
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(bench::Allocations()),
                                                          benchmark::Counter::kAvgIterations);
}

void BM_AssemblyFrameGroupOnDisplay(benchmark::State& state) {
  LogCapture quiet;
  AssemblyStage stage;
  RunSteady(state, stage);
}
BENCHMARK(BM_AssemblyFrameGroupOnDisplay)->Unit(benchmark::kMicrosecond);

void BM_AssemblyFramePartHeld(benchmark::State& state) {
  LogCapture quiet;
  AssemblyStage stage;
  // The stage's constructor has already run its 150 frames, so the parts on display can be found
  // here; without one there is nothing to hold, and the run ends before its loop.
  const ToyPart* part = stage.engine.scene().FindObjectOfType<ToyPart>();
  if (!part) {
    state.SkipWithError("no part on display");
    return;
  }
  const Vec2 at = stage.ScreenPointOf(part->transform().position());
  InputSystem::Of(stage.engine)
      .Feed({PointerEvent::Kind::Down, PointerEvent::Source::Mouse, 0, at});
  // The press gets a frame of its own before the move is fed.
  stage.engine.Step();
  // Aims one unit above the layout's origin at (0, 0, 2). No Up event follows, so the button stays
  // down through the measured frames.
  InputSystem::Of(stage.engine)
      .Feed({PointerEvent::Kind::Move, PointerEvent::Source::Mouse, 0,
             stage.ScreenPointOf(Vec3{0.0f, 1.0f, 2.0f})});
  stage.engine.Run(3);
  RunSteady(state, stage);
}
BENCHMARK(BM_AssemblyFramePartHeld)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tf
