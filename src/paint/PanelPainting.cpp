/*
 * Connects the panel's two buttons to the painting manager and runs the entrance animation as a
 * routine started on each enable. The done button has one handler that branches on doneMode at the
 * moment of the click, so changing the mode needs no reconnecting. A missing button is tolerated
 * throughout: its clicks are not connected and its part of the animation is skipped.
 */
#include "paint/PanelPainting.h"

#include <string>
#include <string_view>

#include "core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "paint/IPaintingSwitchboard.h"
#include "paint/ModelPaintManager.h"

namespace tf {

namespace {

// Both slides advance this fraction of their way per second.
constexpr float kSlideSpeed = 3.0f;
constexpr double kIntroDelay = 0.5;

RectTransform* RectOf(const ButtonRef& ref) {
  Button* button = ref.button.get();
  return button ? button->GetComponent<RectTransform>() : nullptr;
}

// Does not clamp t: 0 gives from and 1 gives to, and the slides call it only with t below 1.
Vec2 Towards(Vec2 from, Vec2 to, float t) {
  return from + t * (to - from);
}

}  // namespace

void PanelPainting::Describe(TypeBuilder<PanelPainting>& b) {
  b.Field("reset", &PanelPainting::reset)
      .Field("done", &PanelPainting::done)
      .Field("doneMode", &PanelPainting::doneMode);
}

void PanelPainting::Awake() {
  if (Button* button = reset.button.get()) {
    resetClicked_ = button->onClick.Connect([] { ModelPaintManager::ResetPainting(); });
  } else {
    Log::Warning("PanelPainting: \"{0}\" has no reset button", name());
  }
  doneMode = DoneMode::Done;
  if (Button* button = done.button.get()) {
    // The callback holds a bare this, so the connection is kept in a member of the panel and must
    // not outlive it.
    doneClicked_ = button->onClick.Connect([this] { OnDone(); });
  } else {
    Log::Warning("PanelPainting: \"{0}\" has no done button", name());
  }
}

void PanelPainting::OnEnable() {
  StartRoutine(PlayIntro());
}

void PanelPainting::ModeDone(DoneMode mode) {
  // Set before the label is looked up, so the button acts in the new mode even when there is no
  // label to show it.
  doneMode = mode;
  Button* button = done.button.get();
  Text* label = button ? button->object().GetComponentInChildren<Text>(true) : nullptr;
  if (!label) {
    Log::Warning("PanelPainting: the done button of \"{0}\" has no label to show its mode", name());
    return;
  }
  const std::string_view text = EnumToName(mode);
  // A value without a listed name leaves the label's old text in place.
  if (!text.empty()) label->text = std::string(text);
}

void PanelPainting::OnDone() {
  switch (doneMode) {
    case DoneMode::Done:
      object().SetActive(false);
      IPaintingSwitchboard::EnableWin(true);
      ModelPaintManager::Complete();
      break;
    case DoneMode::Back:
      ModelPaintManager::Return();
      // Comes after Return, so the panel ends in Done whatever mode was set during that call.
      ModeDone(DoneMode::Done);
      break;
  }
  // Any other value leaves the button without effect.
}

Routine PanelPainting::PlayIntro() {
  // Where the buttons stand in the panel's layout, and the reset image's colour, are what the
  // intro ends on.
  const Ref<RectTransform> resetRect = RectOf(reset);
  // Held as Refs and fetched again with get() after each wait, since the objects may be destroyed
  // while the routine is suspended.
  const Ref<RectTransform> doneRect = RectOf(done);
  const Ref<Image> resetImage = reset.button ? reset.button->GetComponent<Image>() : nullptr;
  const Vec2 resetTarget = resetRect ? resetRect->anchoredPosition() : Vec2(0.0f);
  const Vec2 doneTarget = doneRect ? doneRect->anchoredPosition() : Vec2(0.0f);
  const Color color = resetImage ? resetImage->color : colors::white;
  const float fadeTarget = color.a;

  // The resting positions must be read before these moves, or the slides would end at their own
  // start.
  if (resetRect) resetRect->SetAnchoredPosition(reset.startOffset);
  if (doneRect) doneRect->SetAnchoredPosition(done.startOffset);
  co_await WaitSeconds(kIntroDelay);

  // The reset button slides and fades in; the done button waits at its start.
  float t = 0.0f;
  while (true) {
    // Progress follows frame time: with frames of 0.1 s, t runs 0.3, 0.6, 0.9, and the next step,
    // 1.2, leaves the loop without drawing.
    t += kSlideSpeed * Time::deltaTime();
    if (t >= 1.0f) break;
    if (Image* image = resetImage.get())
      image->color = Color{color.r, color.g, color.b, fadeTarget * t};
    if (RectTransform* rt = resetRect.get())
      rt->SetAnchoredPosition(Towards(reset.startOffset, resetTarget, t));
    co_await WaitNextFrame();
  }
  // Then the done button, starting in the frame the reset slide ended.
  t = 0.0f;
  while (true) {
    t += kSlideSpeed * Time::deltaTime();
    if (t >= 1.0f) break;
    if (RectTransform* rt = doneRect.get())
      rt->SetAnchoredPosition(Towards(done.startOffset, doneTarget, t));
    co_await WaitNextFrame();
  }
  // Both loops leave before writing t = 1, so the exact end state is set here. Until then the
  // reset button holds its last step, such as 0.9 of the way, while the done button slides.
  if (RectTransform* rt = doneRect.get()) rt->SetAnchoredPosition(doneTarget);
  if (RectTransform* rt = resetRect.get()) rt->SetAnchoredPosition(resetTarget);
  if (Image* image = resetImage.get()) image->color = color;
}

}  // namespace tf
