#pragma once

// Vector and matrix aliases over GLM plus the free functions gameplay code
// uses on them. Space is left-handed: x right, y up, z forward.

#include <cmath>

// The float types one by one, not glm/glm.hpp or the gtc extensions: every component header
// sees this file. Code that needs more of GLM (transforms, projections, value_ptr) includes it
// where it is used.
#include <glm/ext/matrix_float3x3.hpp>
#include <glm/ext/matrix_float4x4.hpp>
#include <glm/ext/vector_float2.hpp>
#include <glm/ext/vector_float3.hpp>
#include <glm/ext/vector_float4.hpp>
#include <glm/geometric.hpp>

#include "core/Mathf.h"

namespace tf {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

namespace vec3 {
inline constexpr Vec3 zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 one{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 down{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 left{-1.0f, 0.0f, 0.0f};
inline constexpr Vec3 forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 back{0.0f, 0.0f, -1.0f};
}  // namespace vec3

// Vectors shorter than this count as zero when a direction is needed.
inline constexpr float kMinDirectionLength = 1e-5f;

inline float Dot(Vec3 a, Vec3 b) {
  return glm::dot(a, b);
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return glm::cross(a, b);
}
inline float SqrLength(Vec3 v) {
  return glm::dot(v, v);
}
inline float Length(Vec3 v) {
  return glm::length(v);
}
inline float Distance(Vec3 a, Vec3 b) {
  return glm::length(b - a);
}
inline Vec3 Scale(Vec3 a, Vec3 b) {
  return a * b;
}

// Unit vector along v, or zero when v is too short to have a direction.
inline Vec3 Normalized(Vec3 v) {
  const float len = Length(v);
  return len < kMinDirectionLength ? vec3::zero : v / len;
}

inline Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

// Moves current in a straight line towards target by at most maxDelta.
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 diff = target - current;
  const float dist = Length(diff);
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + diff * (maxDelta / dist);
}

// Unsigned angle in degrees (0..180); 0 when either vector has no direction.
inline float Angle(Vec3 from, Vec3 to) {
  const Vec3 a = Normalized(from);
  const Vec3 b = Normalized(to);
  if (a == vec3::zero || b == vec3::zero) return 0.0f;
  // atan2 stays accurate for tiny and near-180 angles, unlike acos.
  return std::atan2(Length(Cross(a, b)), Dot(a, b)) * kRad2Deg;
}

// Component of v along onNormal (which need not be unit length).
inline Vec3 Project(Vec3 v, Vec3 onNormal) {
  const float sq = SqrLength(onNormal);
  if (sq < kMinDirectionLength * kMinDirectionLength) return vec3::zero;
  return onNormal * (Dot(v, onNormal) / sq);
}

inline Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) {
  return v - Project(v, planeNormal);
}

inline float Dot(Vec2 a, Vec2 b) {
  return glm::dot(a, b);
}
inline float SqrLength(Vec2 v) {
  return glm::dot(v, v);
}
inline float Length(Vec2 v) {
  return glm::length(v);
}
inline float Distance(Vec2 a, Vec2 b) {
  return glm::length(b - a);
}

inline Vec2 Normalized(Vec2 v) {
  const float len = Length(v);
  return len < kMinDirectionLength ? Vec2{0.0f, 0.0f} : v / len;
}

inline Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

}  // namespace tf
