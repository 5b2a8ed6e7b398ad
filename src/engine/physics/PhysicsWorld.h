#pragma once
// PhysicsWorld: one scene's colliders and rigid bodies, and the queries over them.
//
// Colliders and bodies register themselves while enabled on an active object, so the world
// holds exactly what can be hit or moved. The scene owns its world (see ServiceStore.h): it goes
// with the scene, and a new scene starts with an empty one. Physics (Physics.h) offers the same
// queries for the running scene.
#include <cstdint>
#include <limits>
#include <vector>

#include "core/Geometry.h"
#include "engine/physics/Fwd.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/FrameClock.h"
#include "engine/scene/Fwd.h"
#include "engine/scene/Layers.h"

namespace tf {

class PhysicsWorld {
 public:
  static constexpr Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

  // The world of a scene, made on first use; it lives as long as the scene.
  static PhysicsWorld& Of(Scene& scene);

  // The nearest hit on a registered collider whose object's layer is in layerMask, within
  // maxDistance. A zero direction hits nothing.
  bool Raycast(const Ray& ray, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity(),
               uint32_t layerMask = Layers::kDefaultRaycast) const;
  // Every hit (one per collider), nearest first.
  std::vector<RaycastHit> RaycastAll(const Ray& ray,
                                     float maxDistance = std::numeric_limits<float>::infinity(),
                                     uint32_t layerMask = Layers::kDefaultRaycast) const;

  // Integrates every body once for the fixed step the clock is in; a second call for the same
  // step does nothing.
  void Step(const FrameClock& clock);

  // Acceleration of every body with useGravity.
  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 g) { gravity_ = g; }

  const std::vector<Collider*>& colliders() const { return colliders_; }
  const std::vector<Rigidbody*>& bodies() const { return bodies_; }

  // Registration, used by Collider and Rigidbody.
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& b);
  void Remove(Rigidbody& b);

 private:
  template <typename T>
  void AddTo(std::vector<T*>& list, T& item);
  template <typename T>
  static void RemoveFrom(std::vector<T*>& list, T& item);

  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  Vec3 gravity_ = kDefaultGravity;
  double steppedAt_ = -1.0;  // fixedTime of the last integrated step
};

}  // namespace tf
