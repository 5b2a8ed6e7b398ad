#pragma once
// IncomeDisplay: the floating label hung on each toy in the shop. On every income tick it shows
// "+<income>" and floats up: it rises by yOffset, fades, pulses in size and thins its outline,
// then snaps back to rest (opaque, outline restored, at its start position). The font size
// keeps the value of the animation's last frame.
#include "core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"
#include "engine/ui/Fwd.h"

namespace tf {

class IncomeDisplay : public Component {
 public:
  float yOffset = 0.0f;  // how far the label rises, along its local up axis
  Ref<WorldText> text;   // the label on this object, found when it is created

  static void Describe(TypeBuilder<IncomeDisplay>& b);

  // Shows "+<value>" and plays the float-up animation (a running one is not stopped).
  void SetValue(int value);

  void Awake() override;

  // The animation lasts until this much game time has passed.
  static constexpr float kDuration = 0.99f;

 private:
  Routine Animate();
};

}  // namespace tf
