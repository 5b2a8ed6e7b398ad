// Rays, planes and axis-aligned boxes as used for picking, culling and simple physics.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "core/Math.h"

namespace tf {
namespace {

::testing::AssertionResult VecNear(Vec3 expected, Vec3 actual, float tol = 1e-4f) {
  // The tolerance bounds the length of the whole difference, not each component. A NaN component
  // makes the comparison false, so it counts as a failure.
  if (Length(expected - actual) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "expected (" << expected.x << ", " << expected.y << ", " << expected.z << ") got ("
         << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST(GeometryRayTest, DirectionIsNormalisedAndGetPointWalksAlongIt) {
  const Ray ray(Vec3{1, 2, 3}, Vec3{0, 0, 5});
  // The direction passed in has length 5. If it were kept unscaled, walking 4 units from z 3 would
  // give z 23 instead of the 7 expected below.
  EXPECT_TRUE(VecNear(vec3::forward, ray.direction, 1e-6f));
  EXPECT_TRUE(VecNear(Vec3{1, 2, 7}, ray.GetPoint(4.0f)));
  EXPECT_TRUE(VecNear(Vec3{1, 2, 1}, ray.GetPoint(-2.0f)));
  // An exact comparison is fair here, because zero times the direction adds nothing that could
  // round.
  EXPECT_EQ(ray.GetPoint(0.0f), ray.origin);

  const Ray diagonal(vec3::zero, Vec3{3, 0, 4});
  EXPECT_NEAR(Length(diagonal.direction), 1.0f, 1e-6f);
  // The length of (3, 0, 4) is 5, so the unit direction is (0.6, 0, 0.8) and walking 5 units
  // returns to the original vector.
  EXPECT_TRUE(VecNear(Vec3{3, 0, 4}, diagonal.GetPoint(5.0f)));

  const Ray byDefault;
  EXPECT_EQ(byDefault.origin, vec3::zero);
  EXPECT_EQ(byDefault.direction, vec3::forward);
}

TEST(GeometryPlaneTest, NormalAndDistanceDescribeThePlane) {
  // y == 2, facing up.
  const Plane fromPoint(Vec3{0, 3, 0}, Vec3{7, 2, -4});
  // The normal of length 3 must come out as unit length. The distance is minus the dot product of
  // normal and point, so only the point's y counts: -(1 * 2) = -2.
  EXPECT_TRUE(VecNear(vec3::up, fromPoint.normal, 1e-6f));
  EXPECT_FLOAT_EQ(fromPoint.distance, -2.0f);

  // The normal is scaled to unit length but the given distance is kept as it is. With normal (0,
  // 0, -1) the plane is where -z + 5 = 0; dividing the distance by the length 2 as well would give
  // 2.5.
  const Plane fromDistance(Vec3{0, 0, -2}, 5.0f);  // z == 5, facing back
  EXPECT_TRUE(VecNear(vec3::back, fromDistance.normal, 1e-6f));
  EXPECT_FLOAT_EQ(fromDistance.distance, 5.0f);

  struct Case {
    Vec3 point;
    float signedDistance;
    bool side;
    Vec3 closest;
  };
  // The signed distance is the normal dotted with the point, plus the plane's distance: for y 5
  // that is 5 - 2 = 3. A point exactly on the plane has distance 0 and does not count as being on
  // the positive side.
  const Case cases[] = {
      {{0, 5, 0}, 3.0f, true, {0, 2, 0}},
      {{1, -1, 4}, -3.0f, false, {1, 2, 4}},
      {{-6, 2, 9}, 0.0f, false, {-6, 2, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signedDistance);
    EXPECT_NEAR(fromPoint.GetDistanceToPoint(c.point), c.signedDistance, 1e-5f);
    EXPECT_EQ(fromPoint.GetSide(c.point), c.side);
    EXPECT_TRUE(VecNear(c.closest, fromPoint.ClosestPointOnPlane(c.point)));
  }
}

TEST(GeometryPlaneTest, RaycastReportsHitsInFrontOnly) {
  struct Case {
    const char* name;
    Plane plane;
    Ray ray;
    bool hit;
    float enter;
  };
  const Plane ground(vec3::up, 0.0f);
  // The expected enter is the origin's height over the plane divided by the speed of approach. For
  // "slanted" that is 3 / 0.7071, about 4.243, since the direction is normalised first. A plane
  // behind the ray gives a negative value and a miss; parallel rays and a start on the plane give
  // 0 and a miss.
  const Case cases[] = {
      {"straight down", ground, Ray({0, 5, 0}, vec3::down), true, 5.0f},
      {"long direction", ground, Ray({0, 5, 0}, {0, -8, 0}), true, 5.0f},
      {"from below", ground, Ray({0, -5, 0}, vec3::up), true, 5.0f},
      {"slanted", ground, Ray({0, 3, 0}, {1, -1, 0}), true, 3.0f * std::sqrt(2.0f)},
      {"pointing away", ground, Ray({0, 5, 0}, vec3::up), false, -5.0f},
      {"slanted away", ground, Ray({0, 3, 0}, {1, 1, 0}), false, -3.0f * std::sqrt(2.0f)},
      {"parallel above", ground, Ray({0, 5, 0}, vec3::right), false, 0.0f},
      {"parallel inside", ground, Ray({0, 0, 0}, vec3::forward), false, 0.0f},
      {"starting on it", ground, Ray({2, 0, 2}, vec3::down), false, 0.0f},
      {"raised plane", Plane(vec3::up, Vec3{0, 2, 0}), Ray({1, 5, 1}, vec3::down), true, 3.0f},
      {"wall ahead", Plane(vec3::back, 10.0f), Ray(vec3::zero, vec3::forward), true, 10.0f},
      {"wall behind", Plane(vec3::back, 10.0f), Ray(vec3::zero, vec3::back), false, -10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A value no case expects, so a Raycast that missed without writing enter would be caught.
    float enter = 123.0f;
    EXPECT_EQ(c.plane.Raycast(c.ray, enter), c.hit);
    EXPECT_NEAR(enter, c.enter, 1e-4f);
    // Zero stands for "no crossing" here, and "parallel above" is still 5 away from the plane at
    // its origin. Negative values are checked too: walking backwards by that much must also land
    // on the plane.
    if (c.enter != 0.0f) {
      EXPECT_NEAR(c.plane.GetDistanceToPoint(c.ray.GetPoint(enter)), 0.0f, 1e-4f);
    }
  }
}

TEST(GeometryBoundsTest, CentreExtentsSizeMinMax) {
  // The second argument is the full size, so the extents are half of it, and min and max are the
  // centre minus and plus the extents.
  const Bounds b(Vec3{1, 2, 3}, Vec3{2, 4, 6});
  EXPECT_EQ(b.center, (Vec3{1, 2, 3}));
  EXPECT_EQ(b.extents, (Vec3{1, 2, 3}));
  EXPECT_EQ(b.size(), (Vec3{2, 4, 6}));
  EXPECT_EQ(b.min(), (Vec3{0, 0, 0}));
  EXPECT_EQ(b.max(), (Vec3{2, 4, 6}));

  // On x the centre is (-1 + 3) / 2 = 1 and the extent is (3 - -1) / 2 = 2.
  const Bounds m = Bounds::FromMinMax(Vec3{-1, 0, 2}, Vec3{3, 4, 8});
  EXPECT_EQ(m.center, (Vec3{1, 2, 5}));
  EXPECT_EQ(m.extents, (Vec3{2, 2, 3}));

  Bounds e = b;
  // The amount is added to the full size, so each face moves out by only half of it: x goes from
  // size 2 to 3 around the same centre.
  e.Expand(1.0f);
  EXPECT_EQ(e.center, b.center);
  EXPECT_EQ(e.size(), (Vec3{3, 5, 7}));
}

TEST(GeometryBoundsTest, ContainsIncludesTheSurface) {
  const Bounds b(vec3::zero, Vec3{2, 4, 6});  // -1..1, -2..2, -3..3
  struct Case {
    Vec3 p;
    bool inside;
  };
  const Case cases[] = {
      {{0, 0, 0}, true},      {{1, 2, 3}, true},       {{-1, -2, -3}, true},   {{1, 0, 0}, true},
      {{1.01f, 0, 0}, false}, {{0, -2.01f, 0}, false}, {{0, 0, 3.01f}, false}, {{5, 5, 5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.p.x << ", " << c.p.y << ", " << c.p.z);
    EXPECT_EQ(b.Contains(c.p), c.inside);
  }
}

TEST(GeometryBoundsTest, EncapsulateGrowsToInclude) {
  Bounds b(vec3::zero, Vec3{2, 2, 2});
  // Only the sides the point lies beyond may move: x max goes from 1 to 3 and z min from -1 to -2.
  // The centre therefore shifts to (1, 0, -0.5).
  b.Encapsulate(Vec3{3, 0, -2});
  EXPECT_EQ(b.min(), (Vec3{-1, -1, -2}));
  EXPECT_EQ(b.max(), (Vec3{3, 1, 1}));
  EXPECT_TRUE(b.Contains(Vec3{3, 0, -2}));

  // A point already inside changes nothing.
  const Bounds before = b;
  b.Encapsulate(Vec3{0, 0, 0});
  EXPECT_EQ(b.center, before.center);
  EXPECT_EQ(b.extents, before.extents);

  // The added box spans y 9 to 11 and lies within the x and z ranges already covered, so only the
  // upper y changes.
  b.Encapsulate(Bounds(Vec3{0, 10, 0}, Vec3{1, 2, 1}));
  EXPECT_EQ(b.min(), (Vec3{-1, -1, -2}));
  EXPECT_EQ(b.max(), (Vec3{3, 11, 1}));

  // Starting from a single point gives the box of the points.
  Bounds points = Bounds::FromMinMax(Vec3{5, 5, 5}, Vec3{5, 5, 5});
  // A box of zero size is a real point, not an empty box, so (5, 5, 5) stays part of the result.
  // After this call y spans 4 to 5, and the next one takes it to 9.
  points.Encapsulate(Vec3{7, 4, 5});
  points.Encapsulate(Vec3{6, 9, 1});
  EXPECT_EQ(points.min(), (Vec3{5, 4, 1}));
  EXPECT_EQ(points.max(), (Vec3{7, 9, 5}));
}

TEST(GeometryBoundsTest, ClosestPointIsThePointInsideAndClampedOutside) {
  const Bounds b(Vec3{0, 1, 0}, Vec3{2, 2, 2});  // -1..1, 0..2, -1..1
  struct Case {
    Vec3 p, closest;
  };
  const Case cases[] = {
      {{0.5f, 1.5f, -0.5f}, {0.5f, 1.5f, -0.5f}},
      {{1, 2, 1}, {1, 2, 1}},
      {{5, 1, 0}, {1, 1, 0}},
      {{0, -3, 0.25f}, {0, 0, 0.25f}},
      {{-4, 9, 7}, {-1, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.p.x << ", " << c.p.y << ", " << c.p.z);
    EXPECT_EQ(b.ClosestPoint(c.p), c.closest);
    // Each axis is clamped on its own. For (-4, 9, 7) the closest point is (-1, 2, 1), so the
    // squared distance is 9 + 49 + 36 = 94; a point inside gives 0.
    EXPECT_FLOAT_EQ(b.SqrDistance(c.p), SqrLength(c.p - c.closest));
  }
}

TEST(GeometryBoundsTest, IntersectsCountsTouching) {
  const Bounds a(vec3::zero, Vec3{2, 2, 2});
  struct Case {
    Bounds other;
    bool hit;
  };
  // The boxes must overlap on all three axes. In the last case z overlaps, but x and y start at
  // 1.25 while this box ends at 1, so there is no hit.
  const Case cases[] = {
      {Bounds(Vec3{1, 1, 1}, Vec3{2, 2, 2}), true},
      {Bounds(Vec3{2, 0, 0}, Vec3{2, 2, 2}), true},  // faces touch
      {Bounds(Vec3{2.01f, 0, 0}, Vec3{2, 2, 2}), false},
      {Bounds(Vec3{0, 0, -3}, Vec3{2, 2, 2}), false},
      {Bounds(Vec3{0, 0, 0}, Vec3{0.1f, 0.1f, 0.1f}), true},  // inside
      {Bounds(Vec3{0, 0, 0}, Vec3{10, 10, 10}), true},        // around
      {Bounds(Vec3{1.5f, 1.5f, 0}, Vec3{0.5f, 0.5f, 0.5f}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.other.center.x << ", " << c.other.center.y << ", " << c.other.center.z);
    EXPECT_EQ(a.Intersects(c.other), c.hit);
    // The answer must not depend on which box is asked.
    EXPECT_EQ(c.other.Intersects(a), c.hit);
  }
}

TEST(GeometryBoundsTest, IntersectRayFindsTheFirstHit) {
  const Bounds b(vec3::zero, Vec3{2, 2, 2});
  struct Case {
    const char* name;
    Ray ray;
    bool hit;
    float distance;
  };
  // Distances are measured along the normalised direction. "slanted" goes from (-3, -3, 0) to the
  // edge at (-1, -1, 0), which is 2 * sqrt(2). "passes beside" has already climbed to y 4 when x
  // reaches the box. An origin inside the box is a hit at 0, not at the face where the ray leaves.
  const Case cases[] = {
      {"head on", Ray({-5, 0, 0}, vec3::right), true, 4.0f},
      {"from above", Ray({0.5f, 10, -0.5f}, {0, -3, 0}), true, 9.0f},
      {"slanted", Ray({-3, -3, 0}, {1, 1, 0}), true, 2.0f * std::sqrt(2.0f)},
      {"grazing a face", Ray({-5, 1, 0}, vec3::right), true, 4.0f},
      {"from inside", Ray({0.2f, 0, 0}, vec3::left), true, 0.0f},
      {"parallel outside", Ray({-5, 3, 0}, vec3::right), false, 0.0f},
      {"box behind", Ray({5, 0, 0}, vec3::right), false, 0.0f},
      {"passes beside", Ray({-5, 0, 0}, {1, 1, 0}), false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float distance = 123.0f;
    EXPECT_EQ(b.IntersectRay(c.ray, distance), c.hit);
    // A miss must write 0 over the starting value, even with the box behind the ray, where the
    // plane test expects a negative distance.
    EXPECT_NEAR(distance, c.distance, 1e-4f);
    if (c.hit) {
      // The small step past the entry point keeps rounding from leaving the tested point just
      // outside the face.
      EXPECT_TRUE(b.Contains(c.ray.GetPoint(distance + 1e-4f)));
    }
  }
}

TEST(GeometryBoundsTest, TransformedEnclosesTheMovedBox) {
  const Bounds b(Vec3{1, 0, 0}, Vec3{2, 4, 6});  // extents 1, 2, 3

  // This turn takes +x to -z, so the centre (1, 0, 0) becomes (0, 0, -1) before the move by 10,
  // and the x and z extents swap.
  Mat4 turn = glm::mat4_cast(Euler(0, 90, 0));
  // GLM matrices are indexed by column, so index 3 is the translation.
  turn[3] = Vec4{10, 0, 0, 1};
  const Bounds turned = b.Transformed(turn);
  EXPECT_TRUE(VecNear(Vec3{10, 0, -1}, turned.center));
  EXPECT_TRUE(VecNear(Vec3{3, 2, 1}, turned.extents));

  Mat4 scale{1.0f};
  scale[0][0] = 2.0f;
  scale[1][1] = -3.0f;  // mirrored: extents stay positive
  scale[2][2] = 0.5f;
  const Bounds scaled = b.Transformed(scale);
  EXPECT_TRUE(VecNear(Vec3{2, 0, 0}, scaled.center));
  EXPECT_TRUE(VecNear(Vec3{2, 6, 1.5f}, scaled.extents));

  // At 45 degrees each corner of the box must still be inside the result, and the result is
  // no bigger than needed.
  const Mat4 diagonal = glm::mat4_cast(Euler(0, 45, 0));
  const Bounds rotated = b.Transformed(diagonal);
  const float h = std::sqrt(0.5f);
  // Each rotated horizontal extent adds the share of both sides: h * 1 + h * 3 = 4h, about 2.83.
  // The y extent is along the axis of rotation and stays 2.
  EXPECT_TRUE(VecNear(Vec3{4 * h, 2, 4 * h}, rotated.extents));
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose max or min for x, y and z, so 0 to 7 visit every corner. For
    // example, 5 takes max x, min y and max z.
    const Vec3 corner{i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                      i & 4 ? b.max().z : b.min().z};
    const Vec3 moved{diagonal * Vec4{corner, 1.0f}};
    EXPECT_TRUE(Bounds(rotated.center, rotated.size() + Vec3{1e-4f}).Contains(moved));
  }
}

}  // namespace
}  // namespace tf
