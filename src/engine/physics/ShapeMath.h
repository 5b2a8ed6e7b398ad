#pragma once
// Ray and closest-point tests for the analytic collider shapes, in world space. A ray that
// starts inside a solid shape does not hit it (there is no surface in front of it to report).
#include <cmath>

#include "core/Mathf.h"
#include "core/Vec.h"

namespace tf::shape {

// Distance along the unit direction d to the sphere's surface, if the ray starts outside it.
inline bool RaySphere(Vec3 o, Vec3 d, Vec3 centre, float radius, float& t) {
  const Vec3 oc = o - centre;
  const float c = Dot(oc, oc) - radius * radius;
  if (c <= 0.0f) return false;
  const float b = Dot(oc, d);
  if (b > 0.0f) return false;  // outside and pointing away
  const float h = b * b - c;
  if (h < 0.0f) return false;
  t = -b - std::sqrt(h);
  return true;
}

inline Vec3 ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float len2 = Dot(ab, ab);
  if (len2 <= 0.0f) return a;
  return a + ab * Clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f);
}

// Capsule = every point within radius of segment a-b. Reports the distance and the outward
// normal at the hit.
inline bool RayCapsule(Vec3 o, Vec3 d, Vec3 a, Vec3 b, float radius, float& t, Vec3& normal) {
  if (SqrLength(o - ClosestOnSegment(o, a, b)) <= radius * radius) return false;
  bool found = false;
  t = INFINITY;
  // The straight body.
  const Vec3 ba = b - a, oa = o - a;
  const float baba = Dot(ba, ba), bard = Dot(ba, d), baoa = Dot(ba, oa);
  const float k2 = baba - bard * bard;
  if (baba > 0.0f && k2 > 1e-12f * baba) {
    const float k1 = baba * Dot(oa, d) - baoa * bard;
    const float k0 = baba * Dot(oa, oa) - baoa * baoa - radius * radius * baba;
    const float h = k1 * k1 - k2 * k0;
    if (h >= 0.0f) {
      const float tb = (-k1 - std::sqrt(h)) / k2;
      const float y = baoa + tb * bard;
      if (tb >= 0.0f && y > 0.0f && y < baba) {
        t = tb;
        normal = Normalized(oa + d * tb - ba * (y / baba));
        found = true;
      }
    }
  }
  // The rounded ends.
  for (Vec3 c : {a, b}) {
    float ts;
    if (RaySphere(o, d, c, radius, ts) && ts < t) {
      t = ts;
      normal = Normalized(o + d * ts - c);
      found = true;
    }
  }
  return found;
}

}  // namespace tf::shape
