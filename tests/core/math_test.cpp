// Scalar, vector, rotation and colour maths used by gameplay code. Space is left-handed:
// x right, y up, z forward; Euler angles are degrees applied z, then x, then y.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Math.h"

namespace tf {
namespace {

// Checks the scalar, vector, quaternion and colour functions against hand-worked values, mostly
// from small tables looped over under a scoped trace that names the failing row. VecNear and
// SameRotation carry the approximate vector and rotation checks and print both values on failure.
// Exact equality is kept for results that must land precisely, such as clamped ends and degenerate
// inputs. The tests share no mutable state, so their order does not matter. The tolerance here is
// absolute and suits values near one; checks in degrees mostly pass a wider one.
constexpr float kTol = 1e-5f;

::testing::AssertionResult VecNear(Vec3 expected, Vec3 actual, float tol = 1e-4f) {
  // The test is written as "within tolerance" so that a NaN distance, which compares false with
  // everything, falls through to the failure below.
  if (Length(expected - actual) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "expected (" << expected.x << ", " << expected.y << ", " << expected.z << ") got ("
         << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// Same rotation (q and -q are the same rotation).
::testing::AssertionResult SameRotation(Quat expected, Quat actual, float tolDegrees = 1e-2f) {
  // Compares the turn between the two rotations, not their components, so the tolerance is in
  // degrees and a sign flip of the whole quaternion costs nothing.
  const float angle = Angle(expected, actual);
  if (angle <= tolDegrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "rotations differ by " << angle << " degrees; expected (" << expected.x << ", "
         << expected.y << ", " << expected.z << ", " << expected.w << ") got (" << actual.x << ", "
         << actual.y << ", " << actual.z << ", " << actual.w << ")";
}

// --- Mathf ---

TEST(MathfTest, ClampLerpAndInverseLerp) {
  // One row feeds both functions: lerp is the result with t held to 0..1, lerpUnclamped the result
  // with t used as given.
  struct Case {
    float a, b, t, lerp, lerpUnclamped;
  };
  // At t = 2 the range 0 to 10 gives 10 when clamped and 0 + 10 * 2 = 20 when not. The descending
  // row gives 10 - 20 * 0.5 = 0, and equal ends give that end whatever t is.
  const Case cases[] = {
      {0.0f, 10.0f, 0.25f, 2.5f, 2.5f},  {0.0f, 10.0f, -1.0f, 0.0f, -10.0f},
      {0.0f, 10.0f, 2.0f, 10.0f, 20.0f}, {10.0f, -10.0f, 0.5f, 0.0f, 0.0f},
      {3.0f, 3.0f, 0.7f, 3.0f, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " -> " << c.b << " at " << c.t);
    EXPECT_NEAR(Lerp(c.a, c.b, c.t), c.lerp, kTol);
    EXPECT_NEAR(LerpUnclamped(c.a, c.b, c.t), c.lerpUnclamped, kTol);
  }
  EXPECT_EQ(Clamp(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
  EXPECT_EQ(Clamp01(0.4f), 0.4f);
  EXPECT_EQ(Clamp01(1.5f), 1.0f);
  EXPECT_NEAR(InverseLerp(10.0f, 20.0f, 12.5f), 0.25f, kTol);
  // A reversed range still measures from its first argument: (12.5 - 20) / (10 - 20) = 0.75.
  EXPECT_NEAR(InverseLerp(20.0f, 10.0f, 12.5f), 0.75f, kTol);
  // The raw fraction would be 2; InverseLerp has to clamp it to 1.
  EXPECT_EQ(InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
  EXPECT_EQ(InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);  // empty range, no division by zero
}

TEST(MathfTest, RepeatPingPongAndDeltaAngleWrap) {
  struct Case {
    float t, length, repeat, pingPong;
  };
  // Repeat has period length, PingPong twice that. For t = 4 and length 3, Repeat gives 4 - 3 = 1
  // and PingPong 3 - (4 - 3) = 2. For t = -1 they give 2 and 1. The -1e-9 row matters because
  // adding 3 to it rounds to exactly 3 in float, which is outside the range. A length of zero or
  // less must give 0.
  const Case cases[] = {
      {0.0f, 3.0f, 0.0f, 0.0f},   {2.0f, 3.0f, 2.0f, 2.0f}, {3.0f, 3.0f, 0.0f, 3.0f},
      {4.0f, 3.0f, 1.0f, 2.0f},   {7.5f, 3.0f, 1.5f, 1.5f}, {-1.0f, 3.0f, 2.0f, 1.0f},
      {-1e-9f, 3.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f, 0.0f}, {5.0f, -2.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "t=" << c.t << " length=" << c.length);
    const float r = Repeat(c.t, c.length);
    EXPECT_NEAR(r, c.repeat, kTol);
    // The range check is skipped for lengths of zero or less, where the expected 0 is not below
    // the length.
    if (c.length > 0.0f) {
      EXPECT_GE(r, 0.0f);
      EXPECT_LT(r, c.length);
    }
    EXPECT_NEAR(PingPong(c.t, c.length), c.pingPong, kTol);
  }

  struct AngleCase {
    float current, target, delta;
  };
  // The result is the signed short way round, in (-180, 180]. From 350 to 10 is +20, not -340, and
  // both half-turn rows must report +180. Whole turns drop out: 45 - 720 = -675, plus two turns,
  // is 45.
  const AngleCase angles[] = {
      {0.0f, 90.0f, 90.0f},    {0.0f, 270.0f, -90.0f}, {350.0f, 10.0f, 20.0f},
      {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f}, {0.0f, -180.0f, 180.0f},
      {720.0f, 45.0f, 45.0f},  {-45.0f, 45.0f, 90.0f},
  };
  for (const AngleCase& c : angles) {
    SCOPED_TRACE(::testing::Message() << c.current << " -> " << c.target);
    EXPECT_NEAR(DeltaAngle(c.current, c.target), c.delta, 1e-4f);
  }
}

TEST(MathfTest, RoundToIntRoundsHalfAwayFromZeroAndSaturates) {
  struct Case {
    float v;
    int expected;
  };
  // The 2.5 row tells this rule from round-half-to-even, which would give 2. Converting an
  // out-of-range float or a NaN to int is undefined behaviour in C++, so 3e9, infinity and NaN
  // need results chosen before the cast: the nearest int limit, or 0 for NaN.
  const Case cases[] = {
      {0.4f, 0},
      {0.5f, 1},
      {1.5f, 2},
      {2.5f, 3},
      {-0.5f, -1},
      {-2.5f, -3},
      {-2.4f, -2},
      {3e9f, std::numeric_limits<int>::max()},
      {-3e9f, std::numeric_limits<int>::min()},
      {std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(RoundToInt(c.v), c.expected);
  }
}

TEST(MathfTest, MoveTowardsStepsWithoutOvershoot) {
  EXPECT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_EQ(MoveTowards(10.0f, 0.0f, 3.0f), 7.0f);
  // Only 2 remains and the step is 3, so the result is the target itself, compared exactly.
  EXPECT_EQ(MoveTowards(0.0f, 2.0f, 3.0f), 2.0f);
  EXPECT_EQ(MoveTowards(5.0f, 5.0f, 1.0f), 5.0f);
  EXPECT_EQ(MoveTowards(0.0f, 10.0f, -1.0f), -1.0f);  // negative step pushes away
}

TEST(MathfTest, ApproximatelyScalesWithMagnitude) {
  EXPECT_TRUE(Approximately(0.0f, 0.0f));
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Approximately(1.0f, 1.001f));
  // The allowance grows with the values: 0.5 in a million is accepted, while the 10 in the next
  // line is refused. A fixed tolerance that allowed this 0.5 would also pass 1 against 1.001
  // above.
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Approximately(1e6f, 1e6f + 10.0f));
  EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
  // Near zero the allowance must not shrink to nothing nor grow to 1e-4.
  EXPECT_FALSE(Approximately(0.0f, 1e-4f));
}

TEST(MathfTest, SmoothStepHasFixedEndsAndSymmetricMiddle) {
  EXPECT_EQ(SmoothStep(2.0f, 4.0f, 0.0f), 2.0f);
  EXPECT_EQ(SmoothStep(2.0f, 4.0f, 1.0f), 4.0f);
  EXPECT_NEAR(SmoothStep(2.0f, 4.0f, 0.5f), 3.0f, kTol);
  // Parameters outside 0..1 are clamped, so the curve never leaves the two ends.
  EXPECT_EQ(SmoothStep(2.0f, 4.0f, -3.0f), 2.0f);
  EXPECT_EQ(SmoothStep(2.0f, 4.0f, 3.0f), 4.0f);
  // Eases in: slower than linear near the start.
  EXPECT_LT(SmoothStep(0.0f, 1.0f, 0.1f), 0.1f);
  // Symmetry about the middle means s(t) + s(1 - t) = 1. The usual cubic 3t^2 - 2t^3 gives 0.15625
  // + 0.84375 here.
  EXPECT_NEAR(SmoothStep(0.0f, 1.0f, 0.25f) + SmoothStep(0.0f, 1.0f, 0.75f), 1.0f, kTol);
}

// --- Vectors ---

TEST(MathVecTest, AxesAreLeftHanded) {
  // The cross product formula is the same for either handedness; (1,0,0) x (0,1,0) = (0,0,1)
  // counts as left-handed because forward is named +z. Swapping the operands flips the sign, so
  // the order in these three lines matters.
  EXPECT_EQ(Cross(vec3::right, vec3::up), vec3::forward);
  EXPECT_EQ(Cross(vec3::up, vec3::forward), vec3::right);
  EXPECT_EQ(Cross(vec3::forward, vec3::right), vec3::up);
  EXPECT_EQ(vec3::left, -vec3::right);
  EXPECT_EQ(vec3::down, -vec3::up);
  EXPECT_EQ(vec3::back, -vec3::forward);
}

TEST(MathVecTest, LengthsDistancesAndNormalize) {
  // Chosen for a whole-number length: 9 + 16 + 144 = 169, whose root is 13.
  const Vec3 v{3.0f, 4.0f, 12.0f};
  EXPECT_FLOAT_EQ(Length(v), 13.0f);
  EXPECT_FLOAT_EQ(SqrLength(v), 169.0f);
  EXPECT_FLOAT_EQ(Distance(Vec3{1, 1, 1}, Vec3{4, 5, 1}), 5.0f);
  EXPECT_TRUE(VecNear(v / 13.0f, Normalized(v), 1e-6f));
  EXPECT_FLOAT_EQ(Dot(v, Vec3{1, 2, 3}), 3.0f + 8.0f + 36.0f);
  EXPECT_EQ(Scale(v, Vec3{2, 0, -1}), (Vec3{6, 0, -12}));
  // Too short to have a direction: zero rather than NaN.
  EXPECT_EQ(Normalized(vec3::zero), vec3::zero);
  // The cut-off is a small length, not exactly zero: a vector 1e-7 long already counts as having
  // no direction.
  EXPECT_EQ(Normalized(Vec3{1e-7f, 0, 0}), vec3::zero);
}

TEST(MathVecTest, LerpClampsAndMoveTowardsStopsAtTarget) {
  const Vec3 a{0, 0, 0};
  const Vec3 b{10, -20, 4};
  EXPECT_TRUE(VecNear(Vec3{5, -10, 2}, Lerp(a, b, 0.5f)));
  // Past either end the result must equal the endpoint exactly, with no rounding left over from
  // the blend.
  EXPECT_EQ(Lerp(a, b, 1.5f), b);
  EXPECT_EQ(Lerp(a, b, -1.0f), a);
  EXPECT_TRUE(VecNear(Vec3{20, -40, 8}, LerpUnclamped(a, b, 2.0f)));

  // The target is 10 away, so a step of 5 covers half of each component. A step of 11 would
  // overshoot and must return the target exactly.
  EXPECT_TRUE(VecNear(Vec3{3, 4, 0}, MoveTowards(vec3::zero, Vec3{6, 8, 0}, 5.0f)));
  EXPECT_EQ(MoveTowards(vec3::zero, Vec3{6, 8, 0}, 11.0f), (Vec3{6, 8, 0}));
  // With no distance left there is no direction to divide out; the point must come back unchanged,
  // not as NaN.
  EXPECT_EQ(MoveTowards(b, b, 1.0f), b);
}

TEST(MathVecTest, AngleBetweenDirections) {
  struct Case {
    Vec3 from, to;
    float degrees;
  };
  // Length must not affect the angle, hence the forward * 5 row. The 1e-3 slope is about 0.001
  // radians, or 0.0573 degrees. Its cosine is only 5e-7 below 1, a few float steps, so an
  // arccosine of the dot product would miss the 1e-4 tolerance. A zero vector gives 0 degrees.
  const Case cases[] = {
      {vec3::forward, vec3::right, 90.0f},
      {vec3::forward, vec3::forward * 5.0f, 0.0f},
      {vec3::forward, vec3::back, 180.0f},
      {vec3::right, Vec3{1, 1, 0}, 45.0f},
      {Vec3{1, 0, 0}, Vec3{1, 1e-3f, 0}, 0.0572958f},  // tiny angles stay accurate
      {vec3::zero, vec3::up, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_NEAR(Angle(c.from, c.to), c.degrees, 1e-4f);
  }
}

TEST(MathVecTest, ProjectSplitsAVector) {
  const Vec3 v{3, 4, 5};
  const Vec3 n{0, 2, 0};  // need not be unit length
  // Dot(v, n) = 8 and Dot(n, n) = 4, so the projection is n * 2 = (0, 4, 0). Dividing by the
  // squared length is what lets n have any length but zero.
  EXPECT_TRUE(VecNear(Vec3{0, 4, 0}, Project(v, n)));
  EXPECT_TRUE(VecNear(Vec3{3, 0, 5}, ProjectOnPlane(v, n)));
  EXPECT_TRUE(VecNear(v, Project(v, n) + ProjectOnPlane(v, n)));
  EXPECT_EQ(Project(v, vec3::zero), vec3::zero);
  // A zero normal defines no plane, so nothing is removed from v; together with the zero
  // projection above, the two parts still add up to v.
  EXPECT_EQ(ProjectOnPlane(v, vec3::zero), v);
}

TEST(MathVecTest, Vec2Basics) {
  const Vec2 v{3, 4};
  EXPECT_FLOAT_EQ(Length(v), 5.0f);
  EXPECT_FLOAT_EQ(SqrLength(v), 25.0f);
  EXPECT_FLOAT_EQ(Dot(v, Vec2{2, -1}), 2.0f);
  EXPECT_FLOAT_EQ(Distance(Vec2{1, 1}, Vec2{4, 5}), 5.0f);
  EXPECT_FLOAT_EQ(Normalized(v).x, 0.6f);
  EXPECT_FLOAT_EQ(Normalized(v).y, 0.8f);
  EXPECT_EQ(Normalized(Vec2{0, 0}), (Vec2{0, 0}));
  // The clamped blend stops at v, while the unclamped one below doubles it.
  EXPECT_EQ(Lerp(Vec2{0, 0}, v, 2.0f), v);
  EXPECT_EQ(LerpUnclamped(Vec2{0, 0}, v, 2.0f), (Vec2{6, 8}));
}

// --- Rotations ---

TEST(MathQuatTest, EulerTurnsAxesLeftHanded) {
  struct Case {
    Vec3 euler, input, expected;
  };
  // The first rows turn about one axis each and fix the signs: positive y takes forward to right,
  // positive x takes forward to down, positive z takes right to up. The {90, 90, 90} row follows
  // right through all three turns: z makes it up, x makes that forward, and y makes that right
  // again.
  const Case cases[] = {
      {{0, 90, 0}, vec3::forward, vec3::right},
      {{0, -90, 0}, vec3::forward, vec3::left},
      {{0, 180, 0}, vec3::forward, vec3::back},
      {{0, 90, 0}, vec3::right, vec3::back},
      {{90, 0, 0}, vec3::forward, vec3::down},
      {{-90, 0, 0}, vec3::forward, vec3::up},
      {{90, 0, 0}, vec3::up, vec3::forward},
      {{0, 0, 90}, vec3::right, vec3::up},
      {{0, 0, 90}, vec3::up, vec3::left},
      {{0, 0, 0}, Vec3{1, 2, 3}, Vec3{1, 2, 3}},
      // z is applied first, then x, then y.
      {{90, 90, 0}, vec3::forward, vec3::down},
      {{90, 0, 90}, vec3::right, vec3::forward},
      {{0, 90, 90}, vec3::right, vec3::up},
      {{90, 90, 90}, vec3::right, vec3::right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
    // The same turn is built from a vector and from three floats, and applied by operator and by
    // function, so the overloads cannot drift apart.
    EXPECT_TRUE(VecNear(c.expected, Euler(c.euler) * c.input));
    EXPECT_TRUE(VecNear(c.expected, Rotate(Euler(c.euler.x, c.euler.y, c.euler.z), c.input)));
  }
}

TEST(MathQuatTest, EulerComposesYThenXThenZ) {
  const Vec3 angles[] = {{30, 45, 60}, {-80, 200, 15}, {10, -120, 170}};
  for (const Vec3& e : angles) {
    // A quaternion product applies its rightmost factor first, so writing y * x * z turns about z,
    // then x, then y.
    const Quat expected =
        AngleAxis(e.y, vec3::up) * AngleAxis(e.x, vec3::right) * AngleAxis(e.z, vec3::forward);
    EXPECT_TRUE(SameRotation(expected, Euler(e)));
  }
}

TEST(MathQuatTest, ToEulerRoundTripsAndStaysInRange) {
  struct Case {
    Vec3 in, out;  // out: the angles ToEuler should report
  };
  // Reported angles are wrapped into [0, 360), so 400 comes back as 40 and -10 as 350. With x at
  // 90, the y and z turns share one axis and only y - z survives: 50 - 20 = 30. With x at -90
  // their sum does: 50 + 20 = 70. In both cases z is reported as 0.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{0, 90, 0}, {0, 90, 0}},
      {{-30, 0, 0}, {330, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{45, 400, -10}, {45, 40, 350}},
      {{80, 170, 300}, {80, 170, 300}},
      {{280, 10, 20}, {280, 10, 20}},
      // x past 90 flips to the equivalent with x in -90..90.
      {{180, 0, 0}, {0, 180, 180}},
      // Gimbal lock: everything about the vertical axis is reported in y.
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 50, 20}, {90, 30, 0}},
      {{-90, 50, 20}, {270, 70, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
    const Quat q = Euler(c.in);
    const Vec3 e = ToEuler(q);
    EXPECT_TRUE(SameRotation(q, Euler(e)));
    // The angles are compared as plain numbers with no wrapping, so 359.99 would not match 0;
    // expected values must be written in the form ToEuler reports.
    EXPECT_TRUE(VecNear(c.out, e, 2e-2f));
  }

  // A sweep of angles: always the same rotation back, every angle in [0, 360).
  for (int x = -180; x <= 180; x += 15) {
    // The outer steps of 15 degrees land on x = 90 and x = -90, so gimbal lock is covered for each
    // y and z in the sweep.
    for (int y = -360; y <= 360; y += 45) {
      for (int z = -180; z <= 180; z += 60) {
        SCOPED_TRACE(::testing::Message() << x << ", " << y << ", " << z);
        const Quat q = Euler(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        const Vec3 e = ToEuler(q);
        for (int i = 0; i < 3; ++i) {
          EXPECT_GE(e[i], 0.0f);
          // The upper bound is strict: a tiny negative angle with 360 added can round to exactly
          // 360 in float and would fail here.
          EXPECT_LT(e[i], 360.0f);
        }
        // Angles may differ from the ones put in, since several triples describe one rotation;
        // only the rotation is compared.
        EXPECT_TRUE(SameRotation(q, Euler(e), 5e-2f));
      }
    }
  }
}

TEST(MathQuatTest, AngleAxisRoundTrips) {
  struct Case {
    float degrees;
    Vec3 axis;
  };
  // Axes need not be unit length, but they come back normalised. For 0.01 degrees the half angle's
  // cosine rounds to 1 in float, so the angle can only be recovered from the vector part of the
  // quaternion.
  const Case cases[] = {
      {90.0f, vec3::up}, {30.0f, Vec3{1, 1, 0}}, {179.0f, Vec3{0, 0, -3}}, {1e-2f, vec3::right}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    float degrees = 0.0f;
    Vec3 axis;
    ToAngleAxis(AngleAxis(c.degrees, c.axis), degrees, axis);
    EXPECT_NEAR(degrees, c.degrees, 1e-3f);
    EXPECT_TRUE(VecNear(Normalized(c.axis), axis));
  }
  // Beyond 180 the same rotation is reported the short way round.
  float degrees = 0.0f;
  Vec3 axis;
  // 270 degrees about up is the same turn as 90 about down, so both the angle and the axis change.
  ToAngleAxis(AngleAxis(270.0f, vec3::up), degrees, axis);
  EXPECT_NEAR(degrees, 90.0f, 1e-3f);
  EXPECT_TRUE(VecNear(vec3::down, axis));

  // The identity has no axis of its own; right is the fixed answer, so callers still get a unit
  // vector.
  ToAngleAxis(kQuatIdentity, degrees, axis);
  EXPECT_EQ(degrees, 0.0f);
  EXPECT_EQ(axis, vec3::right);
  EXPECT_EQ(AngleAxis(45.0f, vec3::zero), kQuatIdentity);
  // The axis is normalised first; used at length 5 it would not give a unit quaternion.
  EXPECT_TRUE(VecNear(vec3::right, AngleAxis(90.0f, Vec3{0, 5, 0}) * vec3::forward));
}

TEST(MathQuatTest, MakeQuatTakesXyzwAndIdentityLeavesVectors) {
  // Four different values expose a swapped order. By default glm's own four-float constructor
  // takes w first, which is easy to mix up with this helper.
  const Quat q = MakeQuat(1, 2, 3, 4);
  EXPECT_EQ(q.x, 1.0f);
  EXPECT_EQ(q.y, 2.0f);
  EXPECT_EQ(q.z, 3.0f);
  EXPECT_EQ(q.w, 4.0f);
  EXPECT_EQ(kQuatIdentity * Vec3(1, 2, 3), Vec3(1, 2, 3));
  // A zero quaternion cannot be scaled to unit length, so the fallback is the identity, not NaN.
  EXPECT_EQ(Normalized(MakeQuat(0, 0, 0, 0)), kQuatIdentity);
  EXPECT_NEAR(glm::length(Normalized(q)), 1.0f, kTol);
}

TEST(MathQuatTest, InverseUndoesRotation) {
  const Quat rotations[] = {Euler(30, 45, 60), Euler(0, 90, 0), AngleAxis(170, Vec3{1, 2, 3})};
  const Vec3 v{1, -2, 3};
  for (const Quat& q : rotations) {
    EXPECT_TRUE(VecNear(v, Inverse(q) * (q * v)));
    // Undoing is checked in both orders, since quaternion products do not commute in general.
    EXPECT_TRUE(VecNear(v, q * (Inverse(q) * v)));
    EXPECT_TRUE(SameRotation(kQuatIdentity, q * Inverse(q)));
  }
  // q1 * q2 applies q2 first.
  const Quat yaw = Euler(0, 90, 0);
  const Quat pitch = Euler(90, 0, 0);
  // Pitch goes first and takes forward to down, which the yaw leaves alone. In the swapped product
  // below, yaw takes forward to right, which the pitch leaves alone.
  EXPECT_TRUE(VecNear(vec3::down, (yaw * pitch) * vec3::forward));
  EXPECT_TRUE(VecNear(vec3::right, (pitch * yaw) * vec3::forward));
  EXPECT_FLOAT_EQ(Dot(yaw, yaw), 1.0f);
}

TEST(MathQuatTest, LookRotationFacesDirectionWithUpNearHint) {
  struct Case {
    Vec3 forward, up;
  };
  // The rows mix directions that are not unit length, hints that are not perpendicular to the
  // direction, and a hint of down that turns the frame over. No hint is parallel to its direction;
  // that case has its own test.
  const Case cases[] = {
      {vec3::forward, vec3::up},    {vec3::right, vec3::up},        {vec3::back, vec3::up},
      {Vec3{1, 1, 1}, vec3::up},    {Vec3{0, -3, 1}, vec3::up},     {vec3::up, vec3::back},
      {vec3::forward, vec3::right}, {Vec3{2, 0, 0}, Vec3{0, 5, 1}}, {Vec3{-1, 0.2f, 3}, vec3::down},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "forward (" << c.forward.x << ", " << c.forward.y << ", " << c.forward.z
                 << ") up (" << c.up.x << ", " << c.up.y << ", " << c.up.z << ")");
    const Quat q = LookRotation(c.forward, c.up);
    // Read before any normalising, so LookRotation itself must return a unit quaternion.
    EXPECT_NEAR(glm::length(q), 1.0f, kTol);
    const Vec3 f = Normalized(c.forward);
    EXPECT_TRUE(VecNear(f, q * vec3::forward));
    // Local up is the hint with its forward part removed.
    EXPECT_TRUE(VecNear(Normalized(ProjectOnPlane(c.up, f)), q * vec3::up));
    // A proper rotation: local right completes the left-handed frame.
    EXPECT_TRUE(VecNear(Cross(q * vec3::up, f), q * vec3::right));
  }
  // The up argument is left out here; these turns match a default of world up.
  EXPECT_TRUE(SameRotation(Euler(0, 90, 0), LookRotation(vec3::right)));
  EXPECT_TRUE(SameRotation(Euler(0, 180, 0), LookRotation(vec3::back)));
  EXPECT_TRUE(SameRotation(Euler(-45, 0, 0), LookRotation(Vec3{0, 1, 1})));
}

TEST(MathQuatTest, LookRotationDegenerateInputs) {
  EXPECT_EQ(LookRotation(vec3::zero), kQuatIdentity);
  // Up parallel to forward, or zero: still faces forward, by the smallest turn.
  struct Case {
    Vec3 forward, up;
  };
  // With no usable hint the roll about the new forward is undetermined. Matching FromToRotation
  // settles it, and for the last row, a half turn, it also means both functions must pick the same
  // axis.
  const Case cases[] = {{vec3::up, vec3::up},
                        {vec3::down, vec3::up},
                        {Vec3{0, 0, 2}, vec3::forward},
                        {vec3::right, vec3::zero},
                        {vec3::back, vec3::forward}};
  for (const Case& c : cases) {
    const Quat q = LookRotation(c.forward, c.up);
    EXPECT_TRUE(VecNear(Normalized(c.forward), q * vec3::forward));
    EXPECT_TRUE(SameRotation(FromToRotation(vec3::forward, c.forward), q));
  }
}

TEST(MathQuatTest, FromToRotationIsTheSmallestTurn) {
  struct Case {
    Vec3 from, to;
    float degrees;
  };
  // For opposite vectors the cross product is zero and gives no axis, so some perpendicular one
  // has to be chosen. The test accepts any that carries from onto to in 180 degrees. The (1,1,1)
  // row covers a direction that lies on no coordinate axis.
  const Case cases[] = {
      {vec3::forward, vec3::right, 90.0f},  {vec3::up, Vec3{0, 2, 2}, 45.0f},
      {Vec3{1, 2, 3}, Vec3{2, 4, 6}, 0.0f}, {vec3::forward, vec3::back, 180.0f},
      {vec3::right, vec3::left, 180.0f},    {Vec3{1, 1, 1}, Vec3{-1, -1, -1}, 180.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    const Quat q = FromToRotation(c.from, c.to);
    EXPECT_TRUE(VecNear(Normalized(c.to), q * Normalized(c.from)));
    // The angle from the identity is the size of the turn, which rules out a rotation that arrives
    // with extra roll.
    EXPECT_NEAR(Angle(kQuatIdentity, q), c.degrees, 1e-2f);
  }
  EXPECT_EQ(FromToRotation(vec3::zero, vec3::up), kQuatIdentity);
}

TEST(MathQuatTest, SlerpTurnsAtConstantSpeedAlongShortestPath) {
  const Quat a = Euler(0, 0, 0);
  const Quat b = Euler(0, 90, 0);
  const float ts[] = {0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 1.0f};
  for (float t : ts) {
    SCOPED_TRACE(t);
    // Constant speed means the angle is exactly proportional: t = 0.25 gives 22.5 degrees.
    EXPECT_TRUE(SameRotation(Euler(0, 90 * t, 0), Slerp(a, b, t)));
    EXPECT_NEAR(glm::length(Slerp(a, b, t)), 1.0f, kTol);
    // Same rotations written with the opposite sign still take the short way.
    EXPECT_TRUE(SameRotation(Euler(0, 90 * t, 0), Slerp(a, -b, t)));
  }
  // Very close rotations.
  const Quat c = Euler(0, 0.5f, 0);
  // The usual slerp formula divides by the sine of the angle between the inputs, which nears zero
  // here, so the tolerance is tighter than the default.
  EXPECT_TRUE(SameRotation(Euler(0, 0.25f, 0), Slerp(a, c, 0.5f), 1e-3f));
  // 350 degrees one way is 10 degrees the other.
  EXPECT_TRUE(SameRotation(Euler(0, -5, 0), Slerp(a, Euler(0, 350, 0), 0.5f)));
}

TEST(MathQuatTest, SlerpClampsButUnclampedKeepsTurning) {
  const Quat a = Euler(0, 10, 0);
  const Quat b = Euler(0, 70, 0);
  EXPECT_TRUE(SameRotation(b, Slerp(a, b, 2.0f)));
  EXPECT_TRUE(SameRotation(a, Slerp(a, b, -1.0f)));
  // The inputs are 60 degrees apart, so t = 2 reaches 10 + 120 = 130 and t = -1 reaches 10 - 60 =
  // -50.
  EXPECT_TRUE(SameRotation(Euler(0, 130, 0), SlerpUnclamped(a, b, 2.0f)));
  EXPECT_TRUE(SameRotation(Euler(0, -50, 0), SlerpUnclamped(a, b, -1.0f)));
  EXPECT_TRUE(SameRotation(Euler(0, 40, 0), SlerpUnclamped(a, b, 0.5f)));
}

TEST(MathQuatTest, LerpIsNormalisedClampedAndShortest) {
  const Quat a = Euler(0, 0, 0);
  const Quat b = Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Euler(0, 45, 0), Lerp(a, b, 0.5f)));
  EXPECT_TRUE(SameRotation(Euler(0, 45, 0), Lerp(a, -b, 0.5f)));
  EXPECT_TRUE(SameRotation(b, Lerp(a, b, 3.0f)));
  EXPECT_TRUE(SameRotation(a, Lerp(a, b, -3.0f)));
  const float ts[] = {0.1f, 0.3f, 0.7f};
  float previous = 0.0f;
  // Only steady progress is required, not equal speed: a normalised straight blend turns about 8.3
  // degrees at t = 0.1, where Slerp turns 9.
  for (float t : ts) {
    const Quat q = Lerp(a, b, t);
    EXPECT_NEAR(glm::length(q), 1.0f, kTol);
    const float angle = Angle(a, q);
    EXPECT_GT(angle, previous);  // moves steadily from a to b
    EXPECT_LT(angle, 90.0f);
    previous = angle;
  }
}

TEST(MathQuatTest, AngleAndRotateTowards) {
  EXPECT_NEAR(Angle(Euler(0, 10, 0), Euler(0, 70, 0)), 60.0f, 1e-2f);
  // The angle is the short way round, so 270 degrees counts as 90.
  EXPECT_NEAR(Angle(kQuatIdentity, Euler(0, 270, 0)), 90.0f, 1e-2f);
  EXPECT_NEAR(Angle(Euler(0, 90, 0), -Euler(0, 90, 0)), 0.0f, 1e-2f);

  const Quat from = kQuatIdentity;
  const Quat to = Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Euler(0, 30, 0), RotateTowards(from, to, 30.0f)));
  // A step of 120 exceeds the 90 degrees left, so the turn stops at the target. The next line
  // starts at the target, where there is no angle left to divide by.
  EXPECT_TRUE(SameRotation(to, RotateTowards(from, to, 120.0f)));
  EXPECT_TRUE(SameRotation(to, RotateTowards(to, to, 5.0f)));
  EXPECT_TRUE(SameRotation(from, RotateTowards(from, to, 0.0f)));
}

// --- Colour ---

TEST(MathColorTest, ChannelWiseArithmetic) {
  const Color x{0.2f, 0.4f, 0.6f, 0.8f};
  const Color y{0.5f, 0.5f, 0.25f, 1.0f};
  struct Case {
    Color actual, expected;
  };
  // Arithmetic does not clamp and treats alpha like the other channels: 0.8 + 1.0 gives 1.8, and
  // 0.8 - 1.0 gives -0.2.
  const Case cases[] = {
      {x + y, {0.7f, 0.9f, 0.85f, 1.8f}},   {x - y, {-0.3f, -0.1f, 0.35f, -0.2f}},
      {x * y, {0.1f, 0.2f, 0.15f, 0.8f}},   {x * 2.0f, {0.4f, 0.8f, 1.2f, 1.6f}},
      {0.5f * x, {0.1f, 0.2f, 0.3f, 0.4f}}, {x / 2.0f, {0.1f, 0.2f, 0.3f, 0.4f}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Approximately(c.expected, c.actual))
        << c.actual.r << " " << c.actual.g << " " << c.actual.b << " " << c.actual.a;
  }
  EXPECT_EQ(Color{}, colors::black);
  EXPECT_EQ(colors::white.a, 1.0f);
  EXPECT_EQ(colors::clear.a, 0.0f);
  // Only alpha differs, by 0.01, so the comparison must include alpha and must not be that loose.
  EXPECT_FALSE(Approximately(x, WithAlpha(x, 0.79f)));
}

TEST(MathColorTest, BlendClampAndConversions) {
  const Color from = colors::red;
  const Color to = WithAlpha(colors::blue, 0.0f);
  // Alpha blends as well: a quarter of the way from 1 to 0 is 0.75.
  EXPECT_TRUE(Approximately(Color(0.75f, 0, 0.25f, 0.75f), Lerp(from, to, 0.25f)));
  EXPECT_EQ(Lerp(from, to, 2.0f), to);
  EXPECT_EQ(Lerp(from, to, -1.0f), from);
  // Twice the way from red to transparent blue is 1 - 2 = -1 for red and alpha and 0 + 2 = 2 for
  // blue; nothing is clamped.
  EXPECT_TRUE(Approximately(Color(-1, 0, 2, -1), LerpUnclamped(from, to, 2.0f)));

  EXPECT_EQ(Clamp01(Color(1.5f, -0.2f, 0.3f, 2.0f)), Color(1.0f, 0.0f, 0.3f, 1.0f));
  const Color c{0.1f, 0.2f, 0.3f, 0.4f};
  EXPECT_EQ(ToVec4(c), Vec4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(FromVec4(ToVec4(c)), c);
  EXPECT_EQ(WithAlpha(c, 0.9f), Color(0.1f, 0.2f, 0.3f, 0.9f));
}

}  // namespace
}  // namespace tf
