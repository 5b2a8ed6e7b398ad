#include "engine/loop/Engine.h"

#include <algorithm>

#include "engine/scene/Context.h"

namespace tf {

namespace {
// Fixed steps are counted in game time, which is a sum of deltas: allow for its rounding so
// 0.1 s frames give exactly five 0.02 s steps.
constexpr double kStepTolerance = 1e-9;
}  // namespace

Engine::Engine(EngineConfig config, std::shared_ptr<AssetStore> assets)
    : config_(config),
      assets_(assets ? std::move(assets) : std::make_shared<AssetStore>(AssetStore::DefaultRoot())),
      scene_(std::make_unique<Scene>(config.playing)) {
  services_.Get<RunAssets>().store = assets_;
  scene_->clock().fixedDeltaTime = config_.fixedStep;
  MakeCurrent();
}

Engine::~Engine() {
  // The scene goes first, while this engine's services still stand, then the context.
  scene_.reset();
  EndContextOf(services_);
}

void Engine::MakeCurrent() {
  SetCurrentContext(Context{scene_.get(), &services_});
}

void Engine::AddPhaseHook(FramePhase phase, Hook hook) {
  hooks_[static_cast<int>(phase)].push_back(std::move(hook));
}

void Engine::RunHooks(FramePhase phase) {
  for (const Hook& h : hooks_[static_cast<int>(phase)])
    h();
}

void Engine::StepRealTime(double realDelta) {
  StepWith(std::clamp(realDelta, 0.0, config_.maxDelta));
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

void Engine::StepWith(double unscaledDelta) {
  Scene& s = *scene_;
  FrameClock& c = s.clock();
  MakeCurrent();

  // 1. Time, sampled once for the whole frame, then input.
  c.unscaledDeltaTime = unscaledDelta;
  c.unscaledTime += unscaledDelta;
  c.deltaTime = unscaledDelta * c.timeScale;
  c.time += c.deltaTime;
  ++c.frameCount;
  s.routines().BeginFrame(c.time);
  RunHooks(FramePhase::SampleInput);

  // 2. First-frame hooks.
  s.RunStartPhase();

  // 3. Fixed steps.
  c.fixedAccumulator += c.deltaTime;
  while (c.fixedAccumulator + kStepTolerance >= c.fixedDeltaTime && c.fixedDeltaTime > 0) {
    c.fixedAccumulator -= c.fixedDeltaTime;
    c.fixedTime += c.fixedDeltaTime;
    c.inFixedStep = true;
    RunHooks(FramePhase::Physics);
    s.RunFixedUpdate();
    s.routines().RunFixedStep();
    c.inFixedStep = false;
  }
  if (c.fixedAccumulator < 0) c.fixedAccumulator = 0;

  // 4. Pointer events.
  RunHooks(FramePhase::Pointer);
  // 5. Per-frame work.
  s.RunUpdate();
  // 6. Frame routines.
  s.routines().RunFramePhase();
  // 7. Director and layout.
  RunHooks(FramePhase::LateUpdate);
  // 8. Render.
  RunHooks(FramePhase::Render);
  // 9. End-of-frame routines.
  s.routines().RunEndOfFrame();
  // 10. Destruction.
  s.FlushDestroyed();
}

}  // namespace tf
