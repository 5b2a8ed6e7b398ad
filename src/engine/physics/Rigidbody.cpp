/*
 * Gathers forces and torques on a body and turns them into motion when its physics world calls
 * Integrate(). Add() sorts amounts by mode: some wait in the pending accelerations for the next
 * step, others change the velocity at once. The world holds a raw pointer to the body while it is
 * registered, so both disabling and destruction take it out.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "core/Quat.h"
#include "engine/data/TypeBuilder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace tf {

namespace {
// Massless bodies would divide by zero; treat them as very light.
float SafeMass(float m) {
  // Negative and NaN masses fail the comparison as well and get the same floor.
  return m > 1e-6f ? m : 1e-6f;
}
}  // namespace

Rigidbody::~Rigidbody() {
  // Removal clears world_, so a body already disabled is not removed a second time.
  if (world_) world_->Remove(*this);
}

void Rigidbody::OnEnable() {
  PhysicsWorld::Of(scene()).Add(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(*this);
}

void Rigidbody::FixedUpdate() {
  // Steps the whole world, not just this body.
  if (world_) world_->Step(scene().clock());
}

// The caller passes the pair of vectors to change, so linear and angular input share the same mode
// rules.
void Rigidbody::Add(Vec3& perStep, Vec3& now, Vec3 amount, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      perStep += amount / SafeMass(mass);
      break;
    case ForceMode::Acceleration:
      perStep += amount;
      break;
    case ForceMode::Impulse:
      now += amount / SafeMass(mass);
      break;
    case ForceMode::VelocityChange:
      now += amount;
      break;
  }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  Add(pendingAcceleration_, velocity, force, mode);
}

void Rigidbody::AddRelativeForce(Vec3 force, ForceMode mode) {
  AddForce(transform().TransformDirection(force), mode);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  // Unit inertia scaled by mass: the same rule as for forces.
  Add(pendingAngularAcceleration_, angularVelocity, torque, mode);
}

void Rigidbody::AddRelativeTorque(Vec3 torque, ForceMode mode) {
  AddTorque(transform().TransformDirection(torque), mode);
}

void Rigidbody::Integrate(float dt, Vec3 g) {
  const Vec3 a = pendingAcceleration_, alpha = pendingAngularAcceleration_;
  // Cleared before the kinematic test, so input gathered before a switch to kinematic cannot act
  // after the switch back.
  pendingAcceleration_ = pendingAngularAcceleration_ = Vec3{0.0f};
  if (isKinematic) return;
  velocity += ((useGravity ? g : Vec3{0.0f}) + a) * dt;
  angularVelocity += alpha * dt;
  // Dividing rather than subtracting means that even a huge drag cannot reverse the motion: drag 1
  // at dt 0.02 gives a factor of about 0.98.
  velocity *= 1.0f / (1.0f + std::fmax(drag, 0.0f) * dt);
  angularVelocity *= 1.0f / (1.0f + std::fmax(angularDrag, 0.0f) * dt);

  Transform& t = transform();
  // Uses the velocity just updated: from rest at -9.81 without drag, the first 0.02 step gives
  // -0.1962 and moves the body by -0.003924.
  const Vec3 position = t.position() + velocity * dt;
  Quat rotation = t.rotation();
  const float speed = Length(angularVelocity);
  // The axis is found by dividing by speed, so a body that is not spinning must skip this.
  if (speed > 0.0f)
    rotation = Normalized(AngleAxis(speed * dt * kRad2Deg, angularVelocity / speed) * rotation);
  t.SetPositionAndRotation(position, rotation);
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& b) {
  b.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic);
}

}  // namespace tf
