#pragma once
// CameraState: what a view is made of — a world pose and a lens. Virtual cameras produce one,
// the director blends two of them, and the main camera takes the result.
#include "core/Quat.h"
#include "core/Vec.h"

namespace tf {

struct CameraState {
  Vec3 position{0.0f};
  Quat rotation = kQuatIdentity;
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
};

// Position and lens linearly, rotation spherically (shortest path); t is clamped to 0..1.
inline CameraState Interpolate(const CameraState& a, const CameraState& b, float t) {
  CameraState s;
  s.position = Lerp(a.position, b.position, t);
  s.rotation = Slerp(a.rotation, b.rotation, t);
  s.fieldOfView = Lerp(a.fieldOfView, b.fieldOfView, t);
  s.nearClipPlane = Lerp(a.nearClipPlane, b.nearClipPlane, t);
  s.farClipPlane = Lerp(a.farClipPlane, b.farClipPlane, t);
  return s;
}

}  // namespace tf
