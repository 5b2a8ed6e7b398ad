#pragma once
// Engine: runs the frame loop over one scene, in this order each frame:
//   1. sample input; time is sampled once here
//   2. first-frame hooks (ancestors before descendants)
//   3. fixed steps of 0.02 s of game time, each followed by the routines waiting for one
//   4. pointer events through colliders and UI pointer handlers
//   5. every enabled component's per-frame work
//   6. routines waiting for the next frame, for seconds, or on a predicate
//   7. camera director and UI layout
//   8. render
//   9. routines waiting for the end of the frame
//  10. destruction of everything requested during the frame
// Services that live outside the scene layer (input, physics, pointer events, director, UI,
// rendering) plug into their phase with AddPhaseHook and keep their engine-wide state in the
// engine's store (services()). The engine makes itself the current context (Context.h) when it
// is made and at the start of every frame it steps. It holds the run's asset store (assets()),
// which code loading a shader or texture by name while playing reaches through the context.
#include <functional>
#include <memory>
#include <vector>

#include "engine/data/AssetStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ServiceStore.h"

namespace tf {

enum class FramePhase {
  SampleInput,  // after time is sampled
  Physics,      // each fixed step, before FixedUpdate
  Pointer,
  LateUpdate,  // director and UI layout
  Render,
  Count
};

struct EngineConfig {
  bool playing = true;
  // Headless and test runs use a fixed delta so runs repeat exactly.
  double fixedFrameDelta = 1.0 / 60.0;
  // Real-time runs never advance more than this per frame (a long stall is not replayed).
  double maxDelta = 1.0 / 3.0;
  double fixedStep = 0.02;
};

class Engine {
 public:
  // assets is the run's store; an engine given none makes its own over AssetStore::DefaultRoot().
  explicit Engine(EngineConfig config = {}, std::shared_ptr<AssetStore> assets = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Scene& scene() { return *scene_; }
  const EngineConfig& config() const { return config_; }
  FrameClock& clock() { return scene_->clock(); }
  // This run's engine-wide services: its pointer state and pointer dispatch (InputSystem::Of,
  // PointerEvents::Of), the render device it draws on, and so on.
  ServiceStore& services() { return services_; }
  // The run's assets: what the device's built-in shaders and code loading by name read.
  AssetStore& assets() { return *assets_; }
  // Makes this engine and its scene the current context (stepping a frame does it too).
  void MakeCurrent();

  // One frame with the fixed delta.
  void Step() { StepWith(config_.fixedFrameDelta); }
  // One frame with a measured real delta, clamped to maxDelta.
  void StepRealTime(double realDelta);
  void Run(int frames) {
    for (int i = 0; i < frames; ++i)
      Step();
  }
  // Runs fixed-delta frames until the predicate holds or maxFrames pass; true if it held.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);

  using Hook = std::function<void()>;
  void AddPhaseHook(FramePhase phase, Hook hook);

 private:
  void StepWith(double unscaledDelta);
  void RunHooks(FramePhase phase);

  EngineConfig config_;
  // First, so it goes last: the scene's objects may still reach engine services as they go.
  ServiceStore services_;
  std::shared_ptr<AssetStore> assets_;  // also in services_ (RunAssets), for the context
  std::unique_ptr<Scene> scene_;
  std::vector<Hook> hooks_[static_cast<int>(FramePhase::Count)];
};

}  // namespace tf
