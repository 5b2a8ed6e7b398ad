/*
 * Does colour arithmetic channel by channel, with alpha treated just like red, green and blue.
 * Lerp clamps its t but not the channels, so results can leave 0..1 until Clamp01 is applied to
 * the colour.
 */
#pragma once

// Linear RGBA colour with float channels, nominally 0..1 (HDR values above 1
// are allowed; Clamp01 brings them back).

#include <cmath>

#include "core/Mathf.h"
#include "core/Vec.h"

namespace tf {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f)
      : r(red), g(green), b(blue), a(alpha) {}

  // Exact comparison; use Approximately for computed colours.
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

constexpr Color operator+(Color x, Color y) {
  return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(Color x, Color y) {
  return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Tints one colour by another: gray times red gives (0.5, 0, 0) with alpha 1 * 1 = 1.
constexpr Color operator*(Color x, Color y) {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
// Alpha is scaled too, so an opaque colour times 0.5 has alpha 0.5; WithAlpha can put the old
// value back.
constexpr Color operator*(Color c, float s) {
  return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, Color c) {
  return c * s;
}
// s is not checked: at run time a zero gives infinite or NaN channels.
constexpr Color operator/(Color c, float s) {
  return {c.r / s, c.g / s, c.b / s, c.a / s};
}

namespace colors {
inline constexpr Color white{1.0f, 1.0f, 1.0f};
inline constexpr Color black{0.0f, 0.0f, 0.0f};
// Black with alpha 0, so a Lerp from white also darkens: halfway is 0.5 in all four channels.
inline constexpr Color clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color red{1.0f, 0.0f, 0.0f};
inline constexpr Color green{0.0f, 1.0f, 0.0f};
inline constexpr Color blue{0.0f, 0.0f, 1.0f};
inline constexpr Color yellow{1.0f, 1.0f, 0.0f};
inline constexpr Color gray{0.5f, 0.5f, 0.5f};
}  // namespace colors

constexpr Color LerpUnclamped(Color x, Color y, float t) {
  return x + (y - x) * t;
}
constexpr Color Lerp(Color x, Color y, float t) {
  return LerpUnclamped(x, y, Clamp01(t));
}

constexpr Color Clamp01(Color c) {
  return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a)};
}

inline Vec4 ToVec4(Color c) {
  return Vec4{c.r, c.g, c.b, c.a};
}
inline Color FromVec4(Vec4 v) {
  return Color{v.x, v.y, v.z, v.w};
}

constexpr Color WithAlpha(Color c, float alpha) {
  return {c.r, c.g, c.b, alpha};
}

// Channel-wise match within 1e-5.
inline bool Approximately(Color x, Color y) {
  // The tolerance is absolute and does not grow with HDR values, unlike the scalar Approximately.
  constexpr float kTol = 1e-5f;
  return std::fabs(x.r - y.r) <= kTol && std::fabs(x.g - y.g) <= kTol &&
         std::fabs(x.b - y.b) <= kTol && std::fabs(x.a - y.a) <= kTol;
}

}  // namespace tf
