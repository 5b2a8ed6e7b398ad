#pragma once
// VFXElement: one small screen-space effect of the effect panel: an image whose material has a
// float property that Play sweeps from 0 towards 1 over about half a second, which plays the
// one-shot animation the image's shader draws (a ring where the player tapped, say).
#include <string>

#include "core/Function.h"
#include "core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/types/TypeDesc.h"
#include "engine/ui/Image.h"

namespace tf {

class VFXElement : public Component {
 public:
  Ref<Image> image;                    // draws the element; filled by the validation step
  std::string paramName = "Progress";  // the material's float property the play sweeps

  static void Describe(TypeBuilder<VFXElement>& b);

  // Starts a sweep of paramName on the image's own material (no copy). Logs a warning and
  // starts nothing when the material lacks the property.
  void Play();
  // Reserved for a sweep driven by a caller's time function; does nothing yet.
  void Play(Function<float()> tFunc);

  void OnValidate() override;

 private:
  Routine PlayRoutine();
};

}  // namespace tf
