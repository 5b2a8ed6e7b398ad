#pragma once
// ToyPartsFrame: the board of the unpacking stage, the root of a frame template. Its pinned
// parts come free as the player taps their pins; when the last one is free the frame raises
// onComplete once. The level flow adds its listener right after instancing the frame, so it
// runs before any listener the frame adds itself.
//
// The pins, the pinned parts, the blink sweep, the effects and the frame's own completion
// (hiding the effects and destroying itself) come with the pins and pinned parts.
#include "core/SceneEvent.h"
#include "engine/data/TypeDesc.h"
#include "engine/scene/Component.h"

namespace tf {

class ToyPartsFrame : public Component {
 public:
  SceneEvent<> onComplete;  // raised once, when the last part has come free

  static void Describe(TypeBuilder<ToyPartsFrame>& b);
};

}  // namespace tf
