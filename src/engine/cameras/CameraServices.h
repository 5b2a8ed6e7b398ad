#pragma once
// Wiring of the cameras layer into an engine: registers the camera component types under their
// scene-data names ("Camera", "VirtualCamera", "CameraDirector") and runs every camera director
// of the engine's scene in the LateUpdate phase, after all per-frame work and routines.
#include "engine/loop/Engine.h"

namespace tf {

// Safe to call more than once per process; call it once per engine.
void AttachCameraServices(Engine& engine);
// Only the type registration (the editing tool needs names but no frame loop).
void RegisterCameraTypes();

}  // namespace tf
