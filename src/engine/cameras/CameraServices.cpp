/*
 * Makes the camera components known by name and hooks the directors' update into the engine's
 * LateUpdate phase.
 */
#include "engine/cameras/CameraServices.h"

#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraDirector.h"
#include "engine/cameras/VirtualCamera.h"

namespace tf {

void RegisterCameraTypes() {
  ComponentRegistry& registry = ComponentRegistry::Get();
  registry.Register<Camera>("Camera");
  registry.Register<VirtualCamera>("VirtualCamera");
  registry.Register<CameraDirector>("CameraDirector");
}

void AttachCameraServices(Engine& engine) {
  RegisterCameraTypes();
  // The engine's scene is looked up on each run, not captured once here.
  engine.AddPhaseHook(FramePhase::LateUpdate,
                      [&engine] { CameraDirector::UpdateAll(engine.scene()); });
}

}  // namespace tf
