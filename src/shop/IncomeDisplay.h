#pragma once
// IncomeDisplay: the floating label hung on each toy in the shop. On every income tick it shows
// "+<income>" and floats up: it rises by yOffset, fades, pulses in size and thins its outline,
// then snaps back to rest (opaque, outline restored, at its start position). The font size
// keeps the value of the animation's last frame. A tick during the animation starts it again
// from its rest pose.
//
// The animation is stepped from the label's own Update rather than a routine per tick: a shop
// full of toys ticks every second, and steady play must not allocate.
#include <cstdint>

#include "core/Color.h"
#include "core/Vec.h"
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

  // Shows "+<value>" and plays the float-up animation; its first step runs at once, with this
  // frame's delta.
  void SetValue(int value);

  void Awake() override;
  void Update() override;

  // The animation lasts until this much game time has passed.
  static constexpr float kDuration = 0.99f;

 private:
  // One frame of the animation.
  void Step();

  bool playing_ = false;
  float t_ = 0.0f;
  uint64_t steppedInFrame_ = 0;
  // The rest pose the animation starts from and returns to.
  Vec3 startPos_{0.0f};
  Color color_;
  float outline_ = 0.0f;
};

}  // namespace tf
