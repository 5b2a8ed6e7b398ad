#pragma once
// RaycastHit: what a ray cast reports about the surface it met.
#include "core/Vec.h"
#include "engine/physics/Fwd.h"

namespace tf {

struct RaycastHit {
  // The collider hit. Valid for the rest of the frame (destruction waits for its end); keep a
  // Ref<Collider> to hold on to it longer.
  Collider* collider = nullptr;
  Vec3 point{0.0f};   // world space
  Vec3 normal{0.0f};  // unit, world space, out of the surface
  float distance = 0.0f;
  // Mesh colliders: the mesh's first texture-coordinate set interpolated at the point; other
  // colliders (0, 0).
  Vec2 textureCoord{0.0f};
  // Mesh colliders: the index of the triangle hit (indices / 3); -1 otherwise.
  int triangleIndex = -1;
};

}  // namespace tf
