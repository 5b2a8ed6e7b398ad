/*
 * Measures strings through a replaceable function and derives label font sizes from the result.
 * Canvas labels fit their RectTransform's rectangle, world labels their boxSize, both through
 * ResolvedFontSize. World labels also list themselves with the UI registry while enabled.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/data/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistry.h"

namespace tf {

namespace {
constexpr float kAdvancePerSize = 0.5f;
constexpr float kLinePerSize = 1.2f;

// The widest line sets the width: "ab", a newline and "cde" at size 10 measure 15 x 24. A trailing
// newline counts as another line.
Vec2 ProportionalMeasure(std::string_view text, float fontSize) {
  if (text.empty()) return {0.0f, 0.0f};
  int lines = 1, column = 0, widest = 0;
  for (unsigned char ch : text) {
    if (ch == '\n') {
      ++lines;
      column = 0;
    } else if ((ch & 0xC0) != 0x80) {  // count code points, not UTF-8 continuation bytes
      widest = std::max(widest, ++column);
    }
  }
  return {static_cast<float>(widest) * kAdvancePerSize * fontSize,
          static_cast<float>(lines) * kLinePerSize * fontSize};
}

TextMeasureFn gMeasure = &ProportionalMeasure;
}  // namespace

// The function must scale linearly with the font size, since ResolvedFontSize measures at size 1
// only.
void SetTextMeasure(TextMeasureFn fn) {
  gMeasure = fn ? fn : &ProportionalMeasure;
}

Vec2 MeasureText(std::string_view text, float fontSize) {
  return gMeasure(text, fontSize);
}

float TextSettings::ResolvedFontSize(Vec2 box) const {
  if (!enableAutoSizing) return fontSize;
  const float lo = fontSizeMin;
  // Keeps hi from falling below lo, which std::clamp requires.
  const float hi = std::max(fontSizeMin, fontSizeMax);
  // Measuring is proportional to the size, so the fitting size follows from the size at 1.
  const Vec2 unit = MeasureText(text, 1.0f);
  // Ten characters on one line measure 5 x 1.2 at size 1, so a 100 x 30 box allows min(20, 25) =
  // 20.
  float fit = hi;
  if (box.x > 0.0f && unit.x > 0.0f) fit = std::min(fit, box.x / unit.x);
  if (box.y > 0.0f && unit.y > 0.0f) fit = std::min(fit, box.y / unit.y);
  return std::clamp(fit, lo, hi);
}

void Text::Describe(TypeBuilder<Text>& b) {
  DescribeGraphic(b);
  DescribeTextSettings(b);
}

float Text::renderedFontSize() const {
  const RectTransform* rt = rectTransform();
  // Without a RectTransform the zero box sets no limit, so auto-sizing gives the maximum size.
  return ResolvedFontSize(rt ? rt->rect().size() : Vec2{0.0f, 0.0f});
}

void WorldText::Describe(TypeBuilder<WorldText>& b) {
  DescribeTextSettings(b);
  b.Field("color", &WorldText::color)
      .Field("boxSize", &WorldText::boxSize)
      .Field("faceCamera", &WorldText::faceCamera);
}

WorldText::~WorldText() {
  if (UiRegistry* registry = UiRegistry::Find(*this)) registry->Remove(*this);
}

void WorldText::OnEnable() {
  UiRegistry::Of(scene()).Add(*this);
}

void WorldText::OnDisable() {
  UiRegistry::Of(scene()).Remove(*this);
}

Quat WorldText::DrawRotation(Quat cameraRotation) const {
  return faceCamera ? cameraRotation : transform().rotation();
}

}  // namespace tf
