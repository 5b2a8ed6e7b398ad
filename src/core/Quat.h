#pragma once

// Rotations as unit quaternions over glm::quat. Angles are degrees. Euler
// angles apply z first, then x, then y: Euler(x, y, z) == qy * qx * qz.
// glm already provides q * v (rotate a vector) and q1 * q2 (q2 first, then q1).

#include <glm/ext/quaternion_common.hpp>
#include <glm/ext/quaternion_float.hpp>
#include <glm/ext/quaternion_geometric.hpp>

#include "core/Vec.h"

namespace tf {

using Quat = glm::quat;

// Builds a quaternion from components in x, y, z, w order (glm's own
// constructor takes w first).
constexpr Quat MakeQuat(float x, float y, float z, float w) {
  return Quat(w, x, y, z);
}

// Constant-initialised, so other files' statics can use it safely during start-up.
inline constexpr Quat kQuatIdentity = MakeQuat(0.0f, 0.0f, 0.0f, 1.0f);

Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) {
  return Euler(Vec3{x, y, z});
}

// Euler angles (degrees, each in [0, 360)) that Euler() turns back into q.
// With x at +-90 only y - z (or y + z) is defined; z is then reported as 0.
Vec3 ToEuler(Quat q);

// Rotation of `degrees` about axis (normalised here); a zero axis gives identity.
Quat AngleAxis(float degrees, Vec3 axis);

// Angle in 0..180 and a unit axis; identity reports 0 about vec3::right.
void ToAngleAxis(Quat q, float& degrees, Vec3& axis);

// Turns local +z onto forward and local +y as close to up as possible.
// Zero forward gives identity. When up gives no usable plane (zero or parallel
// to forward) the result is the smallest turn that takes +z onto forward.
Quat LookRotation(Vec3 forward, Vec3 up = vec3::up);

// Smallest rotation taking the direction of from onto the direction of to.
Quat FromToRotation(Vec3 from, Vec3 to);

inline float Dot(Quat a, Quat b) {
  return glm::dot(a, b);
}
inline Quat Inverse(Quat q) {
  return glm::inverse(q);
}
// Unit-length copy of q; identity when q is (near) zero.
Quat Normalized(Quat q);

// Spherical interpolation along the shortest path; Slerp clamps t to 0..1,
// SlerpUnclamped keeps turning past either end.
Quat Slerp(Quat a, Quat b, float t);
Quat SlerpUnclamped(Quat a, Quat b, float t);
// Normalised linear blend along the shortest path, t clamped to 0..1.
Quat Lerp(Quat a, Quat b, float t);

// Angle in degrees (0..180) of the rotation that takes a to b.
float Angle(Quat a, Quat b);

// Turns from towards to by at most maxDegrees without overshooting.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

inline Vec3 Rotate(Quat q, Vec3 v) {
  return q * v;
}

}  // namespace tf
