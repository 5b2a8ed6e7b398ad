#include "core/Quat.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace tf {

namespace {

// Wraps degrees into [0, 360) after narrowing to float, so results never read
// 360 or -0.
float WrapDegrees(double deg) {
  double r = std::fmod(deg, 360.0);
  if (r < 0.0) r += 360.0;
  const float f = static_cast<float>(r);
  return (f >= 360.0f || f == 0.0f) ? 0.0f : f;
}

// Any unit vector perpendicular to the unit vector v.
Vec3 AnyPerpendicular(Vec3 v) {
  Vec3 p = Cross(v, vec3::right);
  if (SqrLength(p) < 1e-6f) p = Cross(v, vec3::up);
  return glm::normalize(p);
}

}  // namespace

Quat Normalized(Quat q) {
  const float len = glm::length(q);
  return len < kMinDirectionLength ? kQuatIdentity : q / len;
}

Quat AngleAxis(float degrees, Vec3 axis) {
  const Vec3 n = Normalized(axis);
  if (n == vec3::zero) return kQuatIdentity;
  return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat Euler(Vec3 degrees) {
  return AngleAxis(degrees.y, vec3::up) * AngleAxis(degrees.x, vec3::right) *
         AngleAxis(degrees.z, vec3::forward);
}

Vec3 ToEuler(Quat q) {
  // Work in double: near gimbal lock y and z come from ratios of tiny matrix
  // entries, and float rounding there would scramble them.
  double x = q.x, y = q.y, z = q.z, w = q.w;
  const double len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len < 1e-12) return vec3::zero;
  x /= len;
  y /= len;
  z /= len;
  w /= len;

  // Rotation matrix entries m<row><col> of R = Ry * Rx * Rz.
  const double m00 = 1.0 - 2.0 * (y * y + z * z);
  const double m02 = 2.0 * (x * z + w * y);
  const double m10 = 2.0 * (x * y + w * z);
  const double m11 = 1.0 - 2.0 * (x * x + z * z);
  const double m12 = 2.0 * (y * z - w * x);
  const double m20 = 2.0 * (x * z - w * y);
  const double m22 = 1.0 - 2.0 * (x * x + y * y);

  const double cosX = std::hypot(m02, m22);
  const double ex = std::atan2(-m12, cosX);
  double ey = 0.0;
  double ez = 0.0;
  if (cosX > 1e-5) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: y and z turn about the same axis; fold all of it into y.
    ey = std::atan2(-m20, m00);
  }
  constexpr double kToDeg = 180.0 / 3.14159265358979323846;
  return Vec3{WrapDegrees(ex * kToDeg), WrapDegrees(ey * kToDeg), WrapDegrees(ez * kToDeg)};
}

void ToAngleAxis(Quat q, float& degrees, Vec3& axis) {
  q = Normalized(q);
  if (q.w < 0.0f) q = -q;  // same rotation, angle kept within 0..180
  const Vec3 v{q.x, q.y, q.z};
  const float s = Length(v);
  degrees = 2.0f * std::atan2(s, q.w) * kRad2Deg;
  axis = s > 1e-7f ? v / s : vec3::right;
}

Quat FromToRotation(Vec3 from, Vec3 to) {
  const Vec3 a = Normalized(from);
  const Vec3 b = Normalized(to);
  if (a == vec3::zero || b == vec3::zero) return kQuatIdentity;
  const Vec3 c = Cross(a, b);
  const float s = Length(c);
  const float d = Dot(a, b);
  if (s < 1e-6f) {
    if (d > 0.0f) return kQuatIdentity;
    return glm::angleAxis(kPi, AnyPerpendicular(a));
  }
  return glm::angleAxis(std::atan2(s, d), c / s);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = Normalized(forward);
  if (f == vec3::zero) return kQuatIdentity;
  const Vec3 r = Cross(Normalized(up), f);
  if (SqrLength(r) < 1e-10f) return FromToRotation(vec3::forward, f);
  const Vec3 right = glm::normalize(r);
  const Vec3 newUp = Cross(f, right);
  return Normalized(glm::quat_cast(Mat3{right, newUp, f}));
}

Quat SlerpUnclamped(Quat a, Quat b, float t) {
  float d = Dot(a, b);
  if (d < 0.0f) {
    b = -b;
    d = -d;
  }
  // Nearly equal: the arc is flat enough that a normalised blend is exact to
  // float precision, and sin(theta) would be too small to divide by.
  if (d > 0.9995f) return Normalized(a + (b - a) * t);
  const float theta = std::acos(glm::min(d, 1.0f));
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Normalized(a * wa + b * wb);
}

Quat Slerp(Quat a, Quat b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

Quat Lerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  if (Dot(a, b) < 0.0f) b = -b;
  return Normalized(a * (1.0f - t) + b * t);
}

float Angle(Quat a, Quat b) {
  const Quat rel = glm::conjugate(Normalized(a)) * Normalized(b);
  const float s = Length(Vec3{rel.x, rel.y, rel.z});
  return 2.0f * std::atan2(s, std::fabs(rel.w)) * kRad2Deg;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, glm::min(1.0f, maxDegrees / angle));
}

}  // namespace tf
