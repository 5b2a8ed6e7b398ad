#pragma once

// Scalar helpers shared by gameplay and engine code. Angles are in degrees
// unless a name says otherwise.

#include <cfloat>
#include <climits>
#include <cmath>

namespace tf {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// General tolerance for "is this effectively zero" checks.
inline constexpr float kEpsilon = 1e-6f;

constexpr float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}

constexpr float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

// Where v sits between a and b, clamped to 0..1; 0 for an empty range.
constexpr float InverseLerp(float a, float b, float v) {
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

// 1 for zero and positive values, -1 otherwise.
constexpr float Sign(float v) {
  return v >= 0.0f ? 1.0f : -1.0f;
}

// Steps current towards target by at most maxDelta without overshooting.
// A negative maxDelta pushes away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// Equality with a tolerance that scales with the magnitude of the inputs but
// never drops below a few float epsilons near zero.
inline bool Approximately(float a, float b) {
  const float scale = std::fmax(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) < std::fmax(1e-6f * scale, 8.0f * FLT_EPSILON);
}

// Eases from `from` to `to` with zero slope at both ends; t is clamped to 0..1.
constexpr float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = t * t * (3.0f - 2.0f * t);
  return LerpUnclamped(from, to, t);
}

// Wraps t into [0, length). Returns 0 for a non-positive length.
inline float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  const float r = t - std::floor(t / length) * length;
  // Rounding can land exactly on length (e.g. a tiny negative t).
  return (r >= length || r < 0.0f) ? 0.0f : r;
}

// Bounces t back and forth between 0 and length.
inline float PingPong(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  return length - std::fabs(Repeat(t, length * 2.0f) - length);
}

// Shortest signed difference from current to target, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

// Rounds half away from zero; saturates outside the int range, NaN gives 0.
inline int RoundToInt(float v) {
  if (std::isnan(v)) return 0;
  const float r = std::round(v);
  if (r >= 2147483648.0f) return INT_MAX;
  if (r <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(r);
}

}  // namespace tf
