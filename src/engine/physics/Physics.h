#pragma once
// Physics: the physics queries and settings of the running scene (Scene::Current()), for game
// code that reaches physics statically. PhysicsWorld::Of(scene) offers the same per scene.
//
// Wiring: Physics::Install(engine) steps the engine's rigid bodies in its physics phase; the
// app calls it once after making the engine. RegisterPhysicsComponents names the collider and
// body types for scene data.
#include <cstdint>
#include <limits>
#include <vector>

#include "core/Geometry.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Layers.h"

namespace tf {

class Engine;
class ComponentRegistry;

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The nearest collider the ray meets within maxDistance, among enabled colliders on active
  // objects whose layer is in layerMask (by default every layer but "Ignore Raycast").
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      uint32_t layerMask = Layers::kDefaultRaycast);
  static bool Raycast(const Ray& ray, float maxDistance = kInfinity,
                      uint32_t layerMask = Layers::kDefaultRaycast);
  // Every collider met, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            uint32_t layerMask = Layers::kDefaultRaycast);

  // Gravity for every body with useGravity; (0, -9.81, 0) unless changed.
  static Vec3 gravity();
  static void SetGravity(Vec3 g);

  static void Install(Engine& engine);
};

// Registers BoxCollider, SphereCollider, CapsuleCollider, MeshCollider and Rigidbody under
// those names.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace tf
