#pragma once
// ButtonRef: a button of a screen panel together with the anchored position it slides in from
// when its panel plays its intro. Held by value inside the panels.
#include "core/Vec.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"
#include "engine/ui/Fwd.h"

namespace tf {

struct ButtonRef {
  Ref<Button> button;
  Vec2 startOffset{0.0f, 0.0f};  // anchored position at the start of the slide-in

  static void Describe(TypeBuilder<ButtonRef>& b);
};

}  // namespace tf
