#pragma once
// VFXElement: one small screen-space effect of the effect panel: an image whose material has a
// float property that Play sweeps from 0 towards 1 over about half a second, which plays the
// one-shot animation the image's shader draws (a ring where the player tapped, say).
#include <functional>
#include <memory>
#include <string>

#include "core/Routine.h"
#include "engine/data/TypeDesc.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace tf {

class VFXElement : public Component {
 public:
  Ref<Image> image;                    // draws the element; filled by the validation step
  std::string paramName = "Progress";  // the material's float property the play sweeps
  // The material the image draws with, handed to the image when the element is created (a UI
  // image names no material of its own in scene data). Empty keeps the image's material.
  std::shared_ptr<Material> material;

  static void Describe(TypeBuilder<VFXElement>& b);

  // Starts a sweep of paramName on the image's own material (no copy). Logs a warning and
  // starts nothing when the material lacks the property.
  void Play();
  // Reserved for a sweep driven by a caller's time function; does nothing yet.
  void Play(std::function<float()> tFunc);

  void Awake() override;
  void OnValidate() override;

 private:
  Routine PlayRoutine();
};

}  // namespace tf
