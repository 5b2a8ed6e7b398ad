/*
 * Plays the income label's float-up as a routine that advances one step per frame. SetValue writes
 * the text and starts Animate, which takes the label's position, colour and outline at that moment
 * as the state to return to. Each frame is computed from those values and the elapsed time, not
 * from the previous frame.
 */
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
  StartRoutine(Animate());
}

Routine IncomeDisplay::Animate() {
  WorldText* label = text.get();
  if (!label) co_return;
  float t = 0.0f;
  const Vec3 startPos = transform().localPosition();
  const Vec3 endPos = startPos + Vec3{0.0f, 1.0f, 0.0f} * yOffset;
  const Color color = label->color;
  const float outline = label->outlineWidth;
  while (true) {
    label = text.get();
    if (!label) co_return;  // the label's text went away with its object
    t += Time::deltaTime();
    if (t >= kDuration) {
      label->color = Color{color.r, color.g, color.b, 1.0f};
      label->outlineWidth = outline;
      transform().SetLocalPosition(startPos);
      co_return;
    }
    // The alpha starts just under 1 and ends slightly below 0 (drawn fully transparent).
    label->color = Color{color.r, color.g, color.b, 1.0f - (t + 0.1f)};
    // k: 1 at the start, 0 at the middle, nearly 1 again at the end.
    const float k = (2.0f * t - 1.0f) * (2.0f * t - 1.0f);
    // At t = 0.25, k is 0.25, so the outline is a quarter of its full width.
    label->outlineWidth = k * outline;
    transform().SetLocalPosition(startPos + (endPos - startPos) * std::clamp(t, 0.0f, 1.0f));
    // The sine term swings between 0 and 2, so its product with k can pass 1; the cap keeps the
    // size from exceeding fontSizeMax. At t = 0.5, k is 0 and the size is fontSizeMin.
    label->fontSize = label->fontSizeMin + (label->fontSizeMax - label->fontSizeMin) *
                                               std::min(1.0f, k * (std::sin(12.0f * t) + 1.0f));
    co_await WaitNextFrame();
  }
}

}  // namespace tf
