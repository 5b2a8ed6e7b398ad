#pragma once
// Text labels.
//   TextSettings  the fields every label has: string, font size (fixed, or fitted to its box
//                 between a minimum and a maximum), outline, alignment
//   Text          a label on a canvas (a graphic: its RectTransform's rectangle is its box)
//   WorldText     a label placed in the scene, drawn facing the camera; its box is boxSize
// Measuring: until the text renderer installs real font metrics (SetTextMeasure), a label is
// measured with fixed proportions: each character advances 0.5 x the font size and each line is
// 1.2 x the font size high, so layout and fitting behave the same in headless runs.
#include <string>
#include <string_view>

#include "core/Color.h"
#include "core/Quat.h"
#include "core/Vec.h"
#include "engine/data/Enum.h"
#include "engine/scene/Component.h"
#include "engine/types/TypeDesc.h"
#include "engine/ui/Graphic.h"

namespace tf {

enum class TextAlignment {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight
};

template <>
struct EnumNames<TextAlignment> {
  static constexpr EnumEntry<TextAlignment> entries[] = {
      {TextAlignment::TopLeft, "TopLeft"},        {TextAlignment::Top, "Top"},
      {TextAlignment::TopRight, "TopRight"},      {TextAlignment::Left, "Left"},
      {TextAlignment::Center, "Center"},          {TextAlignment::Right, "Right"},
      {TextAlignment::BottomLeft, "BottomLeft"},  {TextAlignment::Bottom, "Bottom"},
      {TextAlignment::BottomRight, "BottomRight"}};
};

// Size of a string at a font size, in the label's units.
using TextMeasureFn = Vec2 (*)(std::string_view text, float fontSize);
void SetTextMeasure(TextMeasureFn fn);  // null restores the built-in proportions
Vec2 MeasureText(std::string_view text, float fontSize);

struct TextSettings {
  std::string text;
  float fontSize = 36.0f;
  // When set, the drawn size is the largest that fits the box, kept within min..max.
  bool enableAutoSizing = false;
  float fontSizeMin = 18.0f;
  float fontSizeMax = 72.0f;
  // Outline thickness as a fraction of the glyph, 0..1.
  float outlineWidth = 0.0f;
  Color outlineColor = colors::black;
  TextAlignment alignment = TextAlignment::Center;

  // The size the label is drawn at inside a box (a box side of 0 or less does not limit).
  float ResolvedFontSize(Vec2 box) const;
  // The size of the string at the given font size.
  Vec2 PreferredSize(float size) const { return MeasureText(text, size); }
};

template <typename T>
void DescribeTextSettings(TypeBuilder<T>& b) {
  b.Field("text", &TextSettings::text)
      .Field("fontSize", &TextSettings::fontSize)
      .Field("enableAutoSizing", &TextSettings::enableAutoSizing)
      .Field("fontSizeMin", &TextSettings::fontSizeMin)
      .Field("fontSizeMax", &TextSettings::fontSizeMax)
      .Field("outlineWidth", &TextSettings::outlineWidth)
      .Field("outlineColor", &TextSettings::outlineColor)
      .Field("alignment", &TextSettings::alignment);
}

// A label on a canvas.
class Text final : public Graphic, public TextSettings {
 public:
  static void Describe(TypeBuilder<Text>& b);
  // The size drawn in the current rectangle.
  float renderedFontSize() const;
};

// A label in the scene. Its Transform places it; it is drawn facing the camera.
class WorldText final : public Component, public TextSettings {
 public:
  ~WorldText() override;

  Color color = colors::white;
  // The box the label fits into when auto-sizing, in world units; 0 means unbounded.
  Vec2 boxSize{0.0f, 0.0f};
  bool faceCamera = true;

  static void Describe(TypeBuilder<WorldText>& b);
  float renderedFontSize() const { return ResolvedFontSize(boxSize); }
  // The rotation it is drawn with under a camera with this rotation: facing the camera when
  // faceCamera is set, else its own.
  Quat DrawRotation(Quat cameraRotation) const;

  // Listed with the UI registry while enabled on an active object.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct UiRegistryAccess;
  int registrySlot_ = -1;
};

}  // namespace tf
