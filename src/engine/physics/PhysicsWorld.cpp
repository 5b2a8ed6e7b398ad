/*
 * Keeps a scene's registered colliders and bodies in two lists, casts rays against the first and
 * integrates the second once per fixed step. Ray casts discard candidates by layer and bounding
 * volume before running the collider's own exact test. Each item stores its world and its slot in
 * the list, so removal needs no search but does change the list's order.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace tf {

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
  return scene.services().Get<PhysicsWorld>();
}

// --- Queries ---

namespace {
// A cheap first test: can the ray come within the collider's bounding sphere before maxDistance?
bool MayHit(const Collider& c, const Ray& ray, float maxDistance) {
  Vec3 center;
  float radius;
  if (!c.WorldBoundingSphere(center, radius)) return true;  // let the exact test decide
  const Vec3 v = center - ray.origin;
  const float along = Dot(v, ray.direction);
  // The projection is a distance only for a unit direction. With a centre 10 ahead and radius 2,
  // the sphere spans 8 to 12 along the ray, so a limit of 7 rejects it.
  if (along + radius < 0.0f || along - radius > maxDistance) return false;
  const float offAxis2 = SqrLength(v) - along * along;
  // The small slack keeps rounding from rejecting a ray that just grazes the sphere.
  return offAxis2 <= radius * radius * 1.0001f + 1e-6f;
}
}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask) const {
  // Written as a negation so that a NaN distance is refused along with zero and negative ones.
  if (ray.direction == vec3::zero || !(maxDistance > 0.0f)) return false;
  float best = maxDistance;
  bool found = false;
  for (Collider* c : colliders_) {
    if (!(layerMask & Layers::Mask(c->object().layer()))) continue;
    if (!MayHit(*c, ray, best)) continue;
    float enter;
    if (!c->bounds().IntersectRay(ray, enter) || enter > best) continue;
    RaycastHit h;
    // Passing best shrinks the search with each hit. At equal distances the collider later in the
    // list wins.
    if (c->RaycastWorld(ray, best, h) && h.distance <= best) {
      h.collider = c;
      hit = h;
      best = h.distance;
      found = true;
    }
  }
  return found;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance,
                                                 uint32_t layerMask) const {
  std::vector<RaycastHit> out;
  if (ray.direction == vec3::zero || !(maxDistance > 0.0f)) return out;
  // The limit stays at maxDistance here, since farther hits are wanted too.
  for (Collider* c : colliders_) {
    if (!(layerMask & Layers::Mask(c->object().layer()))) continue;
    float enter;
    if (!c->bounds().IntersectRay(ray, enter) || enter > maxDistance) continue;
    RaycastHit h;
    if (c->RaycastWorld(ray, maxDistance, h) && h.distance <= maxDistance) {
      h.collider = c;
      out.push_back(h);
    }
  }
  // A stable sort leaves hits at equal distances in list order.
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
  return out;
}

// --- Stepping ---

void PhysicsWorld::Step(const FrameClock& clock) {
  // Both the phase hook and each body's FixedUpdate may call this for one step; the first call
  // records the time and the rest return here.
  if (clock.fixedTime == steppedAt_) return;
  steppedAt_ = clock.fixedTime;
  const auto dt = static_cast<float>(clock.fixedDeltaTime);
  // Moving objects runs no hooks, so the list cannot change during the walk.
  for (Rigidbody* b : bodies_)
    b->Integrate(dt, gravity_);
}

// --- Registration ---

template <typename T>
void PhysicsWorld::AddTo(std::vector<T*>& list, T& item) {
  // An item belongs to one world at a time, so adding it again is ignored.
  if (item.world_) return;
  item.world_ = this;
  item.slot_ = static_cast<int>(list.size());
  list.push_back(&item);
}

template <typename T>
void PhysicsWorld::RemoveFrom(std::vector<T*>& list, T& item) {
  if (item.slot_ < 0) return;
  const auto slot = static_cast<size_t>(item.slot_);
  // The last item fills the gap: removing a from [a, b, c] leaves [c, b] with c's slot set to 0.
  // If the item is itself the last, these lines write its own slot back, so the reset to -1 must
  // come after them.
  list[slot] = list.back();
  list[slot]->slot_ = item.slot_;
  list.pop_back();
  item.slot_ = -1;
  item.world_ = nullptr;
}

void PhysicsWorld::Add(Collider& c) {
  AddTo(colliders_, c);
}
void PhysicsWorld::Remove(Collider& c) {
  RemoveFrom(colliders_, c);
}
void PhysicsWorld::Add(Rigidbody& b) {
  AddTo(bodies_, b);
}

void PhysicsWorld::Remove(Rigidbody& b) {
  RemoveFrom(bodies_, b);
}

}  // namespace tf
