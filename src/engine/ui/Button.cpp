/*
 * Turns pointer events into a pressed flag, a tint on the target graphic and the onClick event.
 * Each handler that changes the flag does so before it reapplies the tint, because the colour is
 * worked out from the flag and the current interactability. A canvas group that changes later
 * shows in the graphic only at the next such call.
 */
#include "engine/ui/Button.h"

#include "engine/audio/Audio.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace tf {

void Button::Describe(TypeBuilder<Button>& b) {
  b.Field("interactable", &Button::interactable)
      .Field("transition", &Button::transition)
      .Field("colors", &Button::colors)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("onClick", &Button::onClick);
}

bool Button::IsInteractable() const {
  return interactable && CanvasGroup::InteractableOf(object());
}

Color Button::CurrentTint() const {
  if (!IsInteractable()) return colors.disabledColor;
  return pressed_ ? colors.pressedColor : colors.normalColor;
}

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::OnDisable() {
  // A disabled button is skipped when the release is delivered, so a press still held must be
  // dropped here.
  pressed_ = false;
  ApplyTint();
}

void Button::ApplyTint() {
  if (transition != ButtonTransition::ColorTint) return;
  if (Graphic* g = targetGraphic.get()) g->tint = CurrentTint();
}

void Button::OnPointerDown(const PointerEventData&) {
  pressed_ = IsInteractable();
  ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
  // The release arrives before the click, so pressed_ is already false and cannot be tested here.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  Audio::Cue("ui.button");
  onClick.Invoke();
}

void ColorBlock::Describe(TypeBuilder<ColorBlock>& b) {
  b.Field("normalColor", &ColorBlock::normalColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("disabledColor", &ColorBlock::disabledColor);
}

}  // namespace tf
