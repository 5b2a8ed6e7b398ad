#include "engine/physics/Physics.h"

#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace tf {

namespace {
Vec3 gGravity{0.0f, -9.81f, 0.0f};
}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  const Scene* s = Scene::Current();
  return s && PhysicsWorld::Of(*s).Raycast(ray, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) {
  RaycastHit unused;
  return Raycast(ray, unused, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
  const Scene* s = Scene::Current();
  if (!s) return {};
  return PhysicsWorld::Of(*s).RaycastAll(ray, maxDistance, layerMask);
}

Vec3 Physics::gravity() {
  return gGravity;
}
void Physics::SetGravity(Vec3 g) {
  gGravity = g;
}

void Physics::Install(Engine& engine) {
  engine.AddPhaseHook(FramePhase::Physics,
                      [&engine] { PhysicsWorld::Of(engine.scene()).Step(engine.clock()); });
}

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<CapsuleCollider>("CapsuleCollider");
  registry.Register<MeshCollider>("MeshCollider");
  registry.Register<Rigidbody>("Rigidbody");
}

}  // namespace tf
