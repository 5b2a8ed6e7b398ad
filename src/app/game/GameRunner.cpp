#include "app/game/GameRunner.h"

#include "app/Registration.h"
#include "app/game/InputScriptFile.h"
#include "core/Log.h"
#include "engine/cameras/CameraServices.h"
#include "engine/cameras/Screen.h"
#include "engine/data/SceneFile.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/physics/Physics.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/sdk/Sdk.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"

namespace tf {

namespace {
constexpr uint64_t kReportEvery = 60;  // frames between frame-counter lines
}

GameRunner::GameRunner(const GameOptions& options)
    : options_(options),
      assets_(options.assets.empty() ? DefaultAssetsRoot()
                                     : std::filesystem::path(options.assets)) {
  RegisterAllComponents();
  EngineConfig config;
  config.fixedFrameDelta = options_.fixedDelta;
  engine_ = std::make_unique<Engine>(config);
  AttachInput(*engine_);
  Physics::Install(*engine_);
  AttachUi(*engine_);
  AttachCameraServices(*engine_);
  AttachSdkServices(*engine_);
}

GameRunner::~GameRunner() = default;

bool GameRunner::LoadScene() {
  const LoadResult r = LoadSceneFile(engine_->scene(), assets_, options_.scene);
  if (!r) {
    Log::Error("{0}", r.error);
    return false;
  }
  Log::Info("Loaded {0}", options_.scene);
  std::string error;
  if (!options_.inputScript.empty()) {
    if (!LoadInputScriptFile(options_.inputScript, script_, error)) {
      Log::Error("{0}", error);
      return false;
    }
    script_.Attach();
  }
  if (!options_.trace.empty() && !trace_.Open(options_.trace, error)) {
    Log::Error("{0}", error);
    return false;
  }
  return true;
}

void GameRunner::EndFrame() {
  trace_.WriteFrame();
  const uint64_t frame = Time::frameCount();
  if (frame % kReportEvery == 0) {
    Log::Info("frame {0} at {1} s", frame, Time::time());
  }
}

int GameRunner::Run() {
  return options_.headless ? RunHeadless() : RunWindowed();
}

int GameRunner::RunHeadless() {
  const int frames = options_.frames >= 0 ? options_.frames : GameOptions::kHeadlessFrames;
  Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
  for (int i = 0; i < frames; ++i) {
    engine_->Step();
    EndFrame();
  }
  Log::Info("Ran {0} frames headless", frames);
  return 0;
}

int GameRunner::RunWindowed() {
  WindowConfig wc;
  wc.title = "Toyforge";
  wc.width = Screen::kDefaultWidth;
  wc.height = Screen::kDefaultHeight;
  std::unique_ptr<PlatformWindow> window = OpenPlatformWindow(wc);
  if (!window) return 1;
  Screen::SetResolution(window->width(), window->height());
  FramePacer pacer;
  int frame = 0;
  while (window->PollEvents(InputSystem::Get())) {
    if (window->WasResized()) Screen::SetResolution(window->width(), window->height());
    engine_->StepRealTime(pacer.BeginFrame());
    EndFrame();
    window->SwapBuffers();
    if (options_.frames >= 0 && ++frame >= options_.frames) break;
  }
  return 0;
}

}  // namespace tf
