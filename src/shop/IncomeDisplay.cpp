#include "shop/IncomeDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/data/TypeBuilder.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

namespace tf {

void IncomeDisplay::Describe(TypeBuilder<IncomeDisplay>& b) {
  b.Field("yOffset", &IncomeDisplay::yOffset).Field("text", &IncomeDisplay::text);
}

void IncomeDisplay::Awake() {
  text = GetComponent<WorldText>();
}

void IncomeDisplay::SetValue(int value) {
  WorldText* label = text.get();
  if (!label) return;
  label->text = "+" + std::to_string(value);
  if (!playing_) {
    startPos_ = transform().localPosition();
    color_ = label->color;
    outline_ = label->outlineWidth;
  }
  playing_ = true;
  t_ = 0.0f;
  Step();
}

void IncomeDisplay::Update() {
  // The frame SetValue started the animation in has had its step.
  if (playing_ && steppedInFrame_ != Time::frameCount()) Step();
}

void IncomeDisplay::Step() {
  steppedInFrame_ = Time::frameCount();
  WorldText* label = text.get();
  if (!label) {  // the label's text went away with its object
    playing_ = false;
    return;
  }
  t_ += Time::deltaTime();
  const float t = t_;
  if (t >= kDuration) {
    label->color = Color{color_.r, color_.g, color_.b, 1.0f};
    label->outlineWidth = outline_;
    transform().SetLocalPosition(startPos_);
    playing_ = false;
    return;
  }
  const Vec3 endPos = startPos_ + Vec3{0.0f, 1.0f, 0.0f} * yOffset;
  // The alpha starts just under 1 and ends slightly below 0 (drawn fully transparent).
  label->color = Color{color_.r, color_.g, color_.b, 1.0f - (t + 0.1f)};
  // k: 1 at the start, 0 at the middle, nearly 1 again at the end.
  const float k = (2.0f * t - 1.0f) * (2.0f * t - 1.0f);
  label->outlineWidth = k * outline_;
  transform().SetLocalPosition(startPos_ + (endPos - startPos_) * std::clamp(t, 0.0f, 1.0f));
  label->fontSize = label->fontSizeMin + (label->fontSizeMax - label->fontSizeMin) *
                                             std::min(1.0f, k * (std::sin(12.0f * t) + 1.0f));
}

}  // namespace tf
