#pragma once
// PaintInputShield: while its panel is shown, presses stay with the panel and never reach the
// toy behind it. The painting manager and the toy's drag rotation read the pointer themselves
// (a hold chooses a part, a drag turns the toy), so the shield switches them off while its
// object is active and enabled, and back on, if it was what switched them off, when hidden.
//
// It goes on the win panel: behind it the painted toy flies off towards the shop, and a still
// hold there would otherwise choose a part, move the close-up camera and paint on it.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"

namespace tf {

class PaintInputShield final : public Component {
 public:
  static void Describe(TypeBuilder<PaintInputShield>& b);

  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<Component> manager_;  // what the shield switched off, to switch back on
  Ref<Component> drag_;
};

}  // namespace tf
