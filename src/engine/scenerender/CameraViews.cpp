// The cameras of a scene as the views the scene renderer draws.
#include "engine/cameras/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Transform.h"
#include "engine/scenerender/SceneRenderer.h"

namespace tf {

// Turns each camera into a view in the order AllCamerasOf lists them, which becomes the draw
// order. The list is rebuilt from empty on each call.
void CollectCameraViews(Scene& scene, std::vector<RenderView>& views) {
  thread_local std::vector<Camera*> cameras;
  Camera::AllCamerasOf(scene, cameras);
  views.clear();
  for (Camera* cam : cameras) {
    RenderView v;
    v.camera.view = cam->viewMatrix();
    v.camera.projection = cam->projectionMatrix();
    v.camera.position = cam->transform().position();
    v.target = cam->targetTexture;
    // SolidColor clears colour and depth, Nothing clears neither, and other flags clear depth
    // only, leaving the target's colours in place.
    v.clearColor = cam->clearFlags == CameraClearFlags::SolidColor;
    v.clearDepth = cam->clearFlags != CameraClearFlags::Nothing;
    v.background = cam->backgroundColor;
    v.cullingMask = cam->cullingMask;
    views.push_back(std::move(v));
  }
}

}  // namespace tf
