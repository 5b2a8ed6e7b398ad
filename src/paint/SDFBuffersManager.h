#pragma once
// SDFBuffersManager: the feedback generator that writes paint into paint buffers. It is a
// camera (on this object) that sees one quad (feedbackMR). SetSDFGen points it at a part's
// generator material: the camera renders into the texture the material samples as its main
// texture, and the quad draws with that very material, so every frame the buffer is rewritten
// from its own previous content plus whatever the generator shader adds (the device copies the
// target before a draw that samples it). Only the wired buffer is drawn: painting costs one quad
// draw per frame however many parts the model has; other buffers keep their content.
//
// Scene data: the camera renders only the quad's layer, clears nothing (or depth only), and the
// quad fills its view. Until the first SetSDFGen the camera is kept off, so it never draws into
// the screen for want of a target.
#include <memory>

#include "engine/cameras/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"

namespace tf {

class SDFBuffersManager : public Component {
 public:
  // --- Fields, in scene-data order ---
  // The quad the feedback camera sees; filled by the editing tool when empty.
  Ref<MeshRenderer> feedbackMR;
  // The feedback camera; the camera on this object when empty, looked up on first use.
  Ref<Camera> feedbackCam;
  // The generator material wired last; empty until the first SetSDFGen.
  std::shared_ptr<Material> material;

  static void Describe(TypeBuilder<SDFBuffersManager>& b);

  // Points the generator at a generator material: the camera's target becomes the material's
  // main texture, the quad draws with the material itself (not a copy), and its "_Ready" is set
  // to 0. A material whose main texture is not a render texture, or a generator without its
  // camera or quad, is an error and changes nothing. True when wired.
  bool SetSDFGen(const std::shared_ptr<Material>& generator);
  // Painting is over: the camera stops drawing and lets go of the buffer it drew into, which
  // the finished toy's parts bake and free once on display.
  void Unwire();

  // Editing: fills an empty feedbackMR with the first mesh renderer on this object or below.
  void OnValidate() override;

 protected:
  void Start() override;

 private:
  Camera* Cam();
};

}  // namespace tf
