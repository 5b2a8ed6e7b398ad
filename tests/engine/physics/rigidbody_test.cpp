// Rigid bodies on the fixed steps: forces over one step, torques, gravity, drag and kinematic
// bodies, as the objects carrying them move.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/loop/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "support/ExpectVec.h"

namespace tf {
namespace {

constexpr float kTol = 1e-5f;
// Must equal the fixedFrameDelta set below, because the expected values are worked out from it.
constexpr float kDt = 0.02f;

constexpr ExpectVecWithin ExpectVec{kTol};

// A frame advances time by one physics step, so engine.Step() integrates bodies once and
// engine.Run(n) does so n times.
EngineConfig OneFixedStepPerFrame() {
  EngineConfig c;
  c.fixedFrameDelta = 0.02;
  return c;
}

// Records what a FixedUpdate of the same step sees of a body.
struct VelocityProbe : Component {
  // Must be set before the first step; FixedUpdate dereferences it unchecked.
  Rigidbody* body = nullptr;
  std::vector<Vec3> seen;
  void FixedUpdate() override { seen.push_back(body->velocity); }
};

class RigidbodyTest : public ::testing::Test {
 protected:
  RigidbodyTest() { AttachPhysics(engine); }
  // Gravity and angular drag are off by default so that a velocity or spin, once gained, stays
  // constant and can be compared exactly.
  Rigidbody* MakeBody(bool gravity = false) {
    auto* rb = scene.CreateObject("body")->AddComponent<Rigidbody>();
    rb->useGravity = gravity;
    rb->angularDrag = 0.0f;
    return rb;
  }
  // Declared before scene, whose initialiser calls into it.
  Engine engine{OneFixedStepPerFrame()};
  Scene& scene = engine.scene();
};

TEST_F(RigidbodyTest, ContinuousForceActsDuringExactlyOneStep) {
  struct Case {
    float mass;
    Vec3 force;
    ForceMode mode;
    Vec3 velocity;  // after the first step, and unchanged afterwards
  };
  // With mass 2 and a push of 10, Force gives 10 / 2 * 0.02 = 0.1, Acceleration ignores mass for
  // 0.2, Impulse skips the time step for 5, and VelocityChange skips both for 10.
  const Case cases[] = {
      {1.0f, {-100, 0, 0}, ForceMode::Force, {-100 * kDt, 0, 0}},
      {2.0f, {0, 10, 4}, ForceMode::Force, {0, 5 * kDt, 2 * kDt}},
      {2.0f, {0, 10, 0}, ForceMode::Acceleration, {0, 10 * kDt, 0}},
      {2.0f, {0, 10, 0}, ForceMode::Impulse, {0, 5, 0}},
      {2.0f, {0, 10, 0}, ForceMode::VelocityChange, {0, 10, 0}},
  };
  for (const Case& c : cases) {
    Rigidbody* rb = MakeBody();
    rb->mass = c.mass;
    rb->AddForce(c.force, c.mode);
    engine.Step();
    ExpectVec(rb->velocity, c.velocity);
    // Position already includes the new velocity, so velocity is integrated first. In the first
    // case it is -2, moving the body to -0.04, then -0.08.
    ExpectVec(rb->transform().position(), c.velocity * kDt);
    engine.Step();
    ExpectVec(rb->velocity, c.velocity);
    ExpectVec(rb->transform().position(), c.velocity * (2 * kDt));
    scene.Destroy(&rb->object());
  }
}

TEST_F(RigidbodyTest, FixedUpdatesOfTheStepSeeTheIntegratedBody) {
  auto* probe = scene.CreateObject("probe")->AddComponent<VelocityProbe>();
  Rigidbody* rb = MakeBody();
  probe->body = rb;
  engine.Step();  // first frame: both start
  rb->AddForce({0, 0, 50});
  engine.Step();
  engine.Step();
  ASSERT_EQ(probe->seen.size(), 3u);
  // The force was added after the first frame, yet this step's FixedUpdate sees 50 * 0.02 = 1, so
  // integration runs before FixedUpdate.
  ExpectVec(probe->seen[1], {0, 0, 1});
  ExpectVec(probe->seen[2], {0, 0, 1});
}

TEST_F(RigidbodyTest, RelativeTorqueSpinsAboutTheObjectsOwnAxis) {
  Rigidbody* rb = MakeBody();
  Transform& t = rb->transform();
  // Turns local z away from world z, so a torque wrongly applied in world space would fail the
  // check.
  t.SetEulerAngles({0, 90, 0});
  const Vec3 forward = t.forward();
  rb->AddRelativeTorque({0, 0, 100});  // unit inertia times mass 1
  engine.Step();
  ExpectVec(rb->angularVelocity, forward * 2.0f);
  ExpectVec(t.forward(), forward);  // spinning about forward keeps it
  // Taken after the first step, so only the nine steps that follow count: 9 * 2 * 0.02 = 0.36 rad,
  // about 20.6 degrees.
  const Vec3 up = t.up();
  engine.Run(9);
  // Nine more steps at 2 rad/s about the forward axis.
  EXPECT_NEAR(Angle(up, t.up()), 9 * 2.0f * kDt * kRad2Deg, 1e-2f);
  ExpectVec(rb->angularVelocity, forward * 2.0f);

  // Heavier bodies turn slower; angular drag slows the spin.
  Rigidbody* heavy = MakeBody();
  heavy->mass = 4.0f;
  heavy->angularDrag = 0.5f;
  heavy->AddTorque({0, 8, 0});
  engine.Step();
  // Torque is applied before drag within the step: 0.04 / 1.01, about 0.0396.
  ExpectVec(heavy->angularVelocity, Vec3{0, 8.0f / 4.0f * kDt, 0} / (1.0f + 0.5f * kDt));
}

TEST_F(RigidbodyTest, GravityAndDrag) {
  Rigidbody* falling = MakeBody(true);
  Rigidbody* floating = MakeBody(false);
  Rigidbody* dragged = MakeBody(false);
  dragged->drag = 2.0f;
  dragged->velocity = {3, 0, 0};
  engine.Step();
  ExpectVec(falling->velocity, {0, -9.81f * kDt, 0});
  ExpectVec(falling->transform().position(), {0, -9.81f * kDt * kDt, 0});
  ExpectVec(floating->transform().position(), {0, 0, 0});
  ExpectVec(dragged->velocity, {3.0f / (1.0f + 2.0f * kDt), 0, 0});
  engine.Run(49);  // one second in all
  // The tolerance is wider because rounding builds up over 50 steps.
  EXPECT_NEAR(falling->velocity.y, -9.81f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicAndDisabledBodiesDoNotMove) {
  Rigidbody* kinematic = MakeBody(true);
  kinematic->isKinematic = true;
  // If this were kept until release, it would add 100 * 0.02 = 2 to the upward velocity checked at
  // the end.
  kinematic->AddForce({0, 100, 0});
  kinematic->AddRelativeTorque({0, 0, 100});
  Rigidbody* inactive = MakeBody(true);
  inactive->object().SetActive(false);
  engine.Run(5);
  ExpectVec(kinematic->transform().position(), {0, 0, 0});
  EXPECT_EQ(kinematic->transform().rotation(), kQuatIdentity);
  ExpectVec(inactive->transform().position(), {0, 0, 0});

  // Let go: only gravity acts; what was added while kinematic is gone.
  kinematic->isKinematic = false;
  engine.Step();
  // One step's worth, about -0.196: gravity did not build up over the five kinematic steps either.
  ExpectVec(kinematic->velocity, {0, -9.81f * kDt, 0});
  ExpectVec(kinematic->angularVelocity, {0, 0, 0});
}

// Avoids the fixture, whose constructor always attaches physics.
TEST(RigidbodyWiringTest, BodiesStepOnceWithOrWithoutThePhysicsHook) {
  for (bool installed : {true, false}) {
    Engine engine{OneFixedStepPerFrame()};
    if (installed) AttachPhysics(engine);
    auto* rb = engine.scene().CreateObject("b")->AddComponent<Rigidbody>();
    // A second body exposes stepping once per body, which would double the velocity to about
    // -0.392 after one frame.
    auto* other = engine.scene().CreateObject("c")->AddComponent<Rigidbody>();
    engine.Step();
    EXPECT_NEAR(rb->velocity.y, -9.81f * kDt, kTol) << installed;
    EXPECT_NEAR(other->velocity.y, -9.81f * kDt, kTol) << installed;
    engine.Run(4);
    EXPECT_NEAR(rb->velocity.y, -9.81f * 5 * kDt, kTol) << installed;
  }
}

}  // namespace
}  // namespace tf
