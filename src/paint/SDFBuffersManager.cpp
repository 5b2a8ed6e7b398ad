/*
 * Keeps a camera, a quad and a generator material tied together so that the camera draws only
 * while it has a buffer to draw into. SetSDFGen makes all its checks before it changes anything,
 * so a refused material leaves the earlier wiring working. Start and Unwire cover the times
 * without a buffer by switching the camera off.
 */
#include "paint/SDFBuffersManager.h"

#include "core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderPropertyId.h"
#include "engine/scene/SceneObject.h"

namespace tf {

void SDFBuffersManager::Describe(TypeBuilder<SDFBuffersManager>& b) {
  b.Field("feedbackMR", &SDFBuffersManager::feedbackMR)
      .Field("feedbackCam", &SDFBuffersManager::feedbackCam)
      .Field("material", &SDFBuffersManager::material);
}

void SDFBuffersManager::OnValidate() {
  if (!feedbackMR) feedbackMR = object().GetComponentInChildren<MeshRenderer>(true);
}

// A camera that already has a target, as when SetSDFGen ran before the first frame, is left on.
void SDFBuffersManager::Start() {
  // Until a buffer is wired the camera has nowhere to draw but the screen.
  if (Camera* cam = Cam(); cam && !cam->targetTexture) cam->SetEnabled(false);
}

// A failed lookup is not remembered, so the next call searches again.
Camera* SDFBuffersManager::Cam() {
  if (!feedbackCam) feedbackCam = GetComponent<Camera>();
  return feedbackCam.get();
}

bool SDFBuffersManager::SetSDFGen(const std::shared_ptr<Material>& generator) {
  static const ShaderPropertyId kReady = PropertyToID("_Ready");
  if (!generator) {
    Log::Error("SDFBuffersManager \"{}\": no generator material (SetSDFGen)", name());
    return false;
  }
  // The cast gives null both for a material with no main texture and for a texture of another
  // kind.
  auto buffer = std::dynamic_pointer_cast<RenderTexture>(generator->mainTexture());
  if (!buffer) {
    Log::Error(
        "SDFBuffersManager \"{}\": the main texture of material \"{}\" is not a render texture "
        "(SetSDFGen)",
        name(), generator->name);
    return false;
  }
  Camera* cam = Cam();
  MeshRenderer* quad = feedbackMR.get();
  if (!cam || !quad) {
    Log::Error("SDFBuffersManager \"{}\": {} is missing (SetSDFGen)", name(),
               cam ? "the feedback quad (feedbackMR)" : "the feedback camera");
    return false;
  }
  material = generator;
  cam->targetTexture = std::move(buffer);
  // Enabled only after the target is set, so the camera is not switched on without a buffer.
  if (!cam->enabled()) cam->SetEnabled(true);
  quad->SetMaterial(generator);
  generator->SetFloat(kReady, 0.0f);
  return true;
}

void SDFBuffersManager::Unwire() {
  material.reset();
  if (Camera* cam = Cam()) {
    cam->targetTexture.reset();
    cam->SetEnabled(false);
  }
}

}  // namespace tf
