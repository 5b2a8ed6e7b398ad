#pragma once

// Rays, planes and axis-aligned boxes for picking, culling and simple physics.

#include "core/Vec.h"

namespace tf {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length; zero if built from a zero vector

  Ray() = default;
  Ray(Vec3 inOrigin, Vec3 inDirection) : origin(inOrigin), direction(Normalized(inDirection)) {}

  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The points x with Dot(normal, x) + distance == 0. normal is kept unit length,
// so distance is the signed distance from the plane to the world origin.
struct Plane {
  Vec3 normal{0.0f};
  float distance = 0.0f;

  Plane() = default;
  Plane(Vec3 inNormal, float inDistance) : normal(Normalized(inNormal)), distance(inDistance) {}
  Plane(Vec3 inNormal, Vec3 inPoint)
      : normal(Normalized(inNormal)), distance(-Dot(normal, inPoint)) {}

  // Signed: positive on the side the normal points to.
  float GetDistanceToPoint(Vec3 p) const { return Dot(normal, p) + distance; }
  bool GetSide(Vec3 p) const { return GetDistanceToPoint(p) > 0.0f; }
  Vec3 ClosestPointOnPlane(Vec3 p) const { return p - normal * GetDistanceToPoint(p); }

  // Distance along the ray to the plane in enter (negative when the plane is
  // behind). True only for a hit in front; a parallel ray sets enter to 0.
  bool Raycast(const Ray& ray, float& enter) const;
};

// Axis-aligned box stored as centre and half size.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};

  Bounds() = default;
  Bounds(Vec3 inCenter, Vec3 size) : center(inCenter), extents(size * 0.5f) {}

  static Bounds FromMinMax(Vec3 lo, Vec3 hi) {
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
  }

  Vec3 size() const { return extents * 2.0f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }

  void SetMinMax(Vec3 lo, Vec3 hi) {
    extents = (hi - lo) * 0.5f;
    center = lo + extents;
  }

  void Encapsulate(Vec3 point);
  void Encapsulate(const Bounds& other);
  // Grows the size (not the extents) by amount on every axis.
  void Expand(float amount) { extents += Vec3{amount * 0.5f}; }

  // Points on the surface count as inside.
  bool Contains(Vec3 p) const;
  // The point of the box nearest to p; p itself when inside.
  Vec3 ClosestPoint(Vec3 p) const;
  float SqrDistance(Vec3 p) const { return SqrLength(ClosestPoint(p) - p); }
  // Touching boxes intersect.
  bool Intersects(const Bounds& other) const;
  // Distance along the ray to the first hit; 0 when the ray starts inside.
  // False (distance 0) when the ray misses or the box is entirely behind it.
  bool IntersectRay(const Ray& ray, float& distance) const;
  // World-space box enclosing this box after an affine transform.
  Bounds Transformed(const Mat4& m) const;
};

}  // namespace tf
