#pragma once
// Physics: the physics queries and settings of the current scene (CurrentContext(), Context.h), for
// game code that reaches physics statically. PhysicsWorld::Of(scene) offers the same per scene.
//
// Wiring: AttachPhysics(engine) steps the engine's rigid bodies in its physics phase; the app
// calls it once after making the engine, like the other Attach* services. RegisterPhysicsComponents
// names the collider and body types for scene data.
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

  // Gravity for every body with useGravity in the running scene; (0, -9.81, 0) unless changed.
  // Each scene starts with the default.
  static Vec3 gravity();
  static void SetGravity(Vec3 g);
};

// Steps the engine's rigid bodies in its physics phase, before each fixed step's FixedUpdate.
void AttachPhysics(Engine& engine);

// Registers BoxCollider, SphereCollider, CapsuleCollider, MeshCollider and Rigidbody under
// those names.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace tf
