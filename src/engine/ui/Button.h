#pragma once
// Button: raises onClick when the pointer is pressed and released on it (or on one of its
// children that do not handle the press themselves). A press on the button released elsewhere,
// or a press elsewhere released on it, is no click. A button that is not interactable (its own
// flag, or a canvas group above it) ignores clicks.
//
// Colour transition: with ColorTint the target graphic (the graphic on the button's object when
// left empty) is tinted with the colour of the button's state: normal, pressed while the
// pointer holds it, disabled while not interactable. The tint follows on each press, release
// and enable; CurrentTint() is always up to date.
#include "core/Color.h"
#include "core/SceneEvent.h"
#include "engine/data/Enum.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace tf {

enum class ButtonTransition { None, ColorTint };

template <>
struct EnumNames<ButtonTransition> {
  static constexpr EnumEntry<ButtonTransition> entries[] = {
      {ButtonTransition::None, "None"}, {ButtonTransition::ColorTint, "ColorTint"}};
};

struct ColorBlock {
  Color normalColor = colors::white;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  static void Describe(TypeBuilder<ColorBlock>& b);
};

class Button final : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
 public:
  bool interactable = true;
  ButtonTransition transition = ButtonTransition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;
  SceneEvent<> onClick;

  static void Describe(TypeBuilder<Button>& b);

  // Its own flag and every canvas group above it allow interaction.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  Color CurrentTint() const;

  void Awake() override;
  void OnEnable() override { ApplyTint(); }
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;

 private:
  void ApplyTint();
  bool pressed_ = false;
};

}  // namespace tf
