#pragma once
// LocalFrame: an object's local <-> world mapping, computed once for a query. Degenerate
// transforms (a zero scale) are reported as not valid and queries skip them.
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "core/Vec.h"
#include "engine/scene/Transform.h"

namespace tf {

struct LocalFrame {
  Mat4 toWorld{1.0f};
  Mat4 toLocal{1.0f};
  bool valid = true;

  // Both directions are built level by level from position, rotation and scale, so no general
  // matrix inverse is needed.
  static LocalFrame Of(const Transform& t) {
    LocalFrame f;
    bool first = true;
    for (const Transform* x = &t; x; x = x->parent()) {
      const Vec3 s = x->localScale();
      if (!(std::fabs(s.x) > 1e-12f && std::fabs(s.y) > 1e-12f && std::fabs(s.z) > 1e-12f)) {
        f.valid = false;
        return f;
      }
      const Mat3 r = glm::mat3_cast(x->localRotation());
      const Vec3 p = x->localPosition();
      Mat4 m(1.0f), inv(1.0f);
      for (int c = 0; c < 3; ++c)
        m[c] = Vec4{r[c] * s[c], 0.0f};
      m[3] = Vec4{p, 1.0f};
      // (T R S)^-1 = S^-1 R^T T^-1
      const Mat3 rt = glm::transpose(r);
      for (int c = 0; c < 3; ++c)
        inv[c] = Vec4{rt[c] / s, 0.0f};
      inv[3] = Vec4{-(Mat3(inv) * p), 1.0f};
      if (first) {
        f.toWorld = m;
        f.toLocal = inv;
        first = false;
      } else {
        f.toWorld = m * f.toWorld;
        f.toLocal = f.toLocal * inv;
      }
    }
    return f;
  }

  Vec3 PointToWorld(Vec3 p) const { return Vec3{toWorld * Vec4{p, 1.0f}}; }
  Vec3 PointToLocal(Vec3 p) const { return Vec3{toLocal * Vec4{p, 1.0f}}; }
  // Linear part only, not normalised: a local ray origin + dir * t is the world point at t.
  Vec3 VectorToLocal(Vec3 v) const { return Mat3(toLocal) * v; }
  Vec3 VectorToWorld(Vec3 v) const { return Mat3(toWorld) * v; }
  // Normals go through the inverse transpose so they stay perpendicular under any scale.
  Vec3 NormalToWorld(Vec3 n) const { return Normalized(glm::transpose(Mat3(toLocal)) * n); }
};

}  // namespace tf
