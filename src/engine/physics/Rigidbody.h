#pragma once
// Rigidbody: moves its object under gravity, forces and torques on the fixed physics steps.
//
// Integration, once per fixed step of dt (0.02 s), for a body that is enabled, on an active
// object and not kinematic:
//   velocity        += (gravity if useGravity + force / mass + acceleration) * dt
//   angularVelocity += (torque / mass + angular acceleration) * dt
//   velocity        *= 1 / (1 + drag * dt);  angularVelocity *= 1 / (1 + angularDrag * dt)
//   position        += velocity * dt;  rotation turned by angularVelocity * dt
// The body is treated as a sphere of unit inertia scaled by its mass, so a torque spins it
// about the torque's own axis. Forces and torques (ForceMode::Force, ForceMode::Acceleration)
// act during the next step only and are then cleared; impulses and velocity changes apply at
// once. A kinematic body is never moved by physics and drops what is added to it.
//
// Bodies do not collide: there is no contact response.
//
// The steps run in the engine's physics phase (AttachPhysics), before any FixedUpdate of the
// same step, so every FixedUpdate sees the integrated state. Without that hook the first body's
// FixedUpdate of the step integrates all bodies of the scene instead.
#include "core/Vec.h"
#include "engine/physics/Fwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"

namespace tf {

enum class ForceMode {
  Force,          // newtons, over the next step: dv = F / mass * dt
  Acceleration,   // over the next step, ignoring mass: dv = a * dt
  Impulse,        // at once: dv = F / mass
  VelocityChange  // at once: dv = F
};

class Rigidbody : public Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  Vec3 velocity{0.0f};         // world space, units per second
  Vec3 angularVelocity{0.0f};  // world space, radians per second

  static void Describe(TypeBuilder<Rigidbody>& b);

  ~Rigidbody() override;

  // World-space force; relative forms take it in the object's local space.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

  // One step of dt under gravity g (called by the physics world).
  void Integrate(float dt, Vec3 g);

 private:
  friend class PhysicsWorld;
  void Add(Vec3& perStep, Vec3& now, Vec3 amount, ForceMode mode);

  Vec3 pendingAcceleration_{0.0f};
  Vec3 pendingAngularAcceleration_{0.0f};
  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;
};

}  // namespace tf
