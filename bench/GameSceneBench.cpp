/*
 * Builds an engine and a renderer over one asset store, loads the scene into that engine and then
 * plays it frame by frame. Open has to succeed before a caller uses Step, which goes through the
 * engine Open creates. The settling frames run through the same Step, so the pointer's angle
 * carries on from them into the measured frames.
 */
#include "GameSceneBench.h"

#include <cmath>
#include <utility>

#include "app/Registration.h"
#include "engine/cameras/CameraServices.h"
#include "engine/cameras/Screen.h"
#include "engine/data/SceneFile.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/physics/Physics.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBatchBuilder.h"

namespace tf::bench {

namespace {
// Frames until the pack has opened and the frame of pins waits for the first tap.
constexpr int kSettleFrames = 360;
}  // namespace

GameSceneBench::GameSceneBench() : assets_(std::make_shared<AssetStore>(TF_ASSETS_DIR)) {}

GameSceneBench::~GameSceneBench() {
  // The renderer was built on the engine, so it goes first; the caller's device has to outlive
  // both.
  renderer_.reset();
  SetTextMeasure(nullptr);  // the scene's UI installed its font's metrics
  engine_.reset();
}

bool GameSceneBench::Open(RenderDevice& device, std::string& error, std::function<void()> present) {
  present_ = std::move(present);
  RegisterAllComponents();
  engine_ = std::make_unique<Engine>(EngineConfig{}, assets_);
  Screen::SetResolution(kWidth, kHeight);
  AttachInput(*engine_);
  AttachPhysics(*engine_);
  AttachUi(*engine_);
  AttachCameraServices(*engine_);
  AttachSdkServices(*engine_);
  renderer_ = std::make_unique<SceneRenderer>(*engine_, device);
  AttachUiRendering(*renderer_, engine_->scene());
  const LoadResult r = LoadSceneFile(engine_->scene(), *assets_, "scenes/game.json");
  if (!r) {
    error = r.error;
    return false;
  }
  for (int i = 0; i < kSettleFrames; ++i)
    Step();
  return true;
}

void GameSceneBench::Step() {
  // At 0.05 radians a frame the circle closes in about 126 frames; x stays within 256 to 1024 and
  // y within 144 to 576.
  const float a = 0.05f * static_cast<float>(frame_++);
  PointerEvent e;
  e.kind = PointerEvent::Kind::Move;
  e.position = {kWidth * (0.5f + 0.3f * std::cos(a)), kHeight * (0.5f + 0.3f * std::sin(a))};
  InputSystem::Of(*engine_).Feed(e);
  engine_->Step();
  if (present_) present_();
}

}  // namespace tf::bench
