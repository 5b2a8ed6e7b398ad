/*
 * Forwards static physics calls to the PhysicsWorld of whichever scene is current, looked up anew
 * on each call, so no state is kept here. Without a current scene, queries find nothing and
 * gravity falls back to the default. Stepping goes through the engine's own scene instead of the
 * current context.
 */
#include "engine/physics/Physics.h"

#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Context.h"
#include "engine/scene/Scene.h"

namespace tf {

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  Scene* s = CurrentContext().scene;
  // With no scene the && stops early and hit keeps whatever the caller had in it.
  return s && PhysicsWorld::Of(*s).Raycast(ray, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) {
  RaycastHit unused;
  return Raycast(ray, unused, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
  Scene* s = CurrentContext().scene;
  if (!s) return {};
  return PhysicsWorld::Of(*s).RaycastAll(ray, maxDistance, layerMask);
}

Vec3 Physics::gravity() {
  Scene* s = CurrentContext().scene;
  return s ? PhysicsWorld::Of(*s).gravity() : PhysicsWorld::kDefaultGravity;
}

// Without a current scene the value is dropped, not stored for the next one: gravity() still gives
// (0, -9.81, 0).
void Physics::SetGravity(Vec3 g) {
  if (Scene* s = CurrentContext().scene) PhysicsWorld::Of(*s).SetGravity(g);
}

void AttachPhysics(Engine& engine) {
  // The scene is fetched on every run, so the hook follows the engine to a new scene.
  engine.AddPhaseHook(FramePhase::Physics,
                      [&engine] { PhysicsWorld::Of(engine.scene()).Step(engine.clock()); });
}

// Scene data finds the types by these strings, so renaming a class must leave its string
// unchanged.
void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<CapsuleCollider>("CapsuleCollider");
  registry.Register<MeshCollider>("MeshCollider");
  registry.Register<Rigidbody>("Rigidbody");
}

}  // namespace tf
