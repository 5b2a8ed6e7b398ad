// Transforms: poses through the hierarchy, conversions, re-parenting and turning.
#include <gtest/gtest.h>

#include "engine/loop/Engine.h"

namespace tf {
namespace {

// Compares component by component with non-fatal checks, so one bad vector reports every component
// that is off. The default tolerance absorbs the float rounding left by rotations and their
// inverses.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
 protected:
  // Members are built in declaration order and this order matters: the scene comes from the
  // engine, and child is created under parent. gtest builds a new fixture for each test, so no
  // test sees poses or objects left by another.
  Engine engine;
  Scene& scene = engine.scene();
  Transform& parent = scene.CreateObject("Parent")->transform();
  Transform& child = scene.CreateObject("Child", &parent)->transform();
};

TEST_F(TransformTest, WorldPoseFollowsTheParentChain) {
  parent.SetPosition({10, 0, 0});
  parent.SetRotation(Euler(0, 90, 0));  // local +z now points along world +x
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({0, 0, 1});
  // Scale applies first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), turns to
  // (2, 0, 0) and lands at x = 10 + 2 = 12.
  ExpectNear(child.position(), {12, 0, 0});
  ExpectNear(child.forward(), {1, 0, 0});
  ExpectNear(child.right(), {0, 0, -1});
  ExpectNear(child.up(), {0, 1, 0});
  ExpectNear(child.lossyScale(), {2, 2, 2});

  child.SetPosition({10, 4, 0});
  // Setting a world position runs the chain backwards: (10, 4, 0) less the parent's position is
  // (0, 4, 0), the turn about y leaves that alone, and dividing by the scale of 2 gives y = 2.
  ExpectNear(child.localPosition(), {0, 2, 0});
  child.SetRotation(Euler(0, 0, 0));
  // World identity under a parent turned by 90 needs a local turn of -90 about y, which reads back
  // as 270.
  ExpectNear(child.localEulerAngles(), {0, 270, 0});
}

TEST_F(TransformTest, PointDirectionAndVectorConversionsAreInverses) {
  parent.SetPosition({1, 2, 3});
  parent.SetRotation(Euler(30, 45, 60));
  // Unequal scale between two rotations makes the order of steps matter: an inverse that undid
  // scale and rotation in the wrong order would not return the sample.
  parent.SetLocalScale({1, 2, 3});
  child.SetLocalPosition({0.5f, -1, 2});
  child.SetLocalRotation(Euler(10, 20, 30));
  const Vec3 samples[] = {{0, 0, 0}, {1, 0, 0}, {-3, 5, 0.25f}};
  for (Vec3 p : samples) {
    ExpectNear(child.InverseTransformPoint(child.TransformPoint(p)), p);
    ExpectNear(child.InverseTransformDirection(child.TransformDirection(p)), p);
    ExpectNear(child.InverseTransformVector(child.TransformVector(p)), p);
  }
  // A direction keeps its length; a vector is scaled.
  EXPECT_NEAR(Length(child.TransformDirection({0, 1, 0})), 1.0f, 1e-5f);
  ExpectNear(child.TransformPoint({0, 0, 0}), child.position());
  // With w = 1 the matrix applies its translation too, so the result is comparable with
  // TransformPoint, not TransformVector.
  const Vec3 m = child.localToWorldMatrix() * Vec4(-3, 5, 0.25f, 1);
  ExpectNear(m, child.TransformPoint({-3, 5, 0.25f}));
}

// The world matrix is kept between reads; every kind of change above a transform (or to it)
// must show in the next read, checked against the point conversion, which walks the chain.
TEST_F(TransformTest, WorldMatrixFollowsChangesMadeAfterItWasRead) {
  Transform& grandchild = scene.CreateObject("Grandchild", &child)->transform();
  Transform& other = scene.CreateObject("Other")->transform();
  other.SetPosition({0, -4, 7});
  other.SetRotation(Euler(15, 0, 80));
  child.SetLocalPosition({0, 1, 2});
  grandchild.SetLocalPosition({1, 0, 0});
  grandchild.SetLocalScale({1, 3, 1});
  // The cases run in order on the same transforms and nothing is reset between them, so later ones
  // depend on the hierarchy left by earlier ones. Moving a SetParent entry changes what the
  // entries after it test. The lambdas capture nothing, which lets them convert to plain function
  // pointers.
  const struct {
    const char* change;
    void (*apply)(Transform& parent, Transform& child, Transform& other);
  } cases[] = {
      {"parent SetPosition",
       [](Transform& p, Transform&, Transform&) {
         p.SetPosition({3, 1, 0});
       }},
      {"parent SetLocalPosition",
       [](Transform& p, Transform&, Transform&) {
         p.SetLocalPosition({-2, 0, 5});
       }},
      {"parent SetRotation",
       [](Transform& p, Transform&, Transform&) { p.SetRotation(Euler(0, 90, 0)); }},
      {"parent SetLocalRotation",
       [](Transform& p, Transform&, Transform&) { p.SetLocalRotation(Euler(40, 0, 10)); }},
      {"parent SetLocalEulerAngles",
       [](Transform& p, Transform&, Transform&) {
         p.SetLocalEulerAngles({0, 0, 60});
       }},
      {"parent SetLocalScale",
       [](Transform& p, Transform&, Transform&) {
         p.SetLocalScale({2, 0.5f, 1});
       }},
      {"parent Translate",
       [](Transform& p, Transform&, Transform&) {
         p.Translate({1, 2, 3});
       }},
      {"parent Rotate",
       [](Transform& p, Transform&, Transform&) {
         p.Rotate({0, 30, 0});
       }},
      {"parent RotateAround",
       [](Transform& p, Transform&, Transform&) {
         p.RotateAround({1, 1, 1}, {0, 0, 1}, 45);
       }},
      {"parent LookAt",
       [](Transform& p, Transform&, Transform&) {
         p.LookAt({5, 5, 5});
       }},
      {"parent SetParent under other",
       [](Transform& p, Transform&, Transform& o) { p.SetParent(&o, false); }},
      {"other moved above parent",
       [](Transform&, Transform&, Transform& o) {
         // The case before put parent under other, so this change happens two levels above child
         // and three above grandchild.
         o.SetPosition({9, 9, 9});
       }},
      {"parent SetParent back to the root",
       [](Transform& p, Transform&, Transform&) { p.SetParent(nullptr, true); }},
      {"child SetParent under other, local values kept",
       [](Transform&, Transform& c, Transform& o) { c.SetParent(&o, false); }},
      {"other turned above child",
       [](Transform&, Transform&, Transform& o) { o.SetLocalRotation(Euler(0, 0, 120)); }},
  };
  // The origin exposes a stale translation only; the second point also exposes stale rotation or
  // scale.
  const Vec3 samples[] = {{0, 0, 0}, {1, -2, 0.5f}};
  for (const auto& c : cases) {
    // Names the change in a failure, since the line reported lies inside ExpectNear and is the
    // same for every case.
    SCOPED_TRACE(c.change);
    (void)child.localToWorldMatrix();  // read (and kept) before the change
    (void)grandchild.localToWorldMatrix();
    // Without the two reads above, the matrices might first be computed after the change, and a
    // missed invalidation would go unnoticed.
    c.apply(parent, child, other);
    for (Vec3 p : samples) {
      ExpectNear(Vec3(child.localToWorldMatrix() * Vec4(p, 1.0f)), child.TransformPoint(p));
      ExpectNear(Vec3(grandchild.localToWorldMatrix() * Vec4(p, 1.0f)),
                 grandchild.TransformPoint(p));
    }
  }
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
  parent.SetPosition({5, 0, 0});
  parent.SetRotation(Euler(0, 90, 0));
  Transform& other = scene.CreateObject("Other")->transform();
  other.SetPosition({0, 3, 0});
  other.SetRotation(Euler(0, 0, 45));
  other.SetLocalScale({2, 2, 2});

  other.SetParent(&parent);
  // The default SetParent keeps the world pose, so the local position becomes (-5, 3, 0), the
  // offset from the parent, turned back by 90 about y: (0, 3, -5).
  ExpectNear(other.position(), {0, 3, 0});
  ExpectNear(other.rotation() * vec3::forward, Euler(0, 0, 45) * vec3::forward);
  ExpectNear(other.lossyScale(), {2, 2, 2});

  other.SetParent(nullptr, false);
  // At the root there is no parent pose to apply, so the kept local values are now the world
  // values and the object jumps.
  ExpectNear(other.position(), other.localPosition());
  ExpectNear(other.localPosition(), {0, 3, -5});  // the local values it had under the parent
}

TEST_F(TransformTest, SiblingOrder) {
  Transform& b = scene.CreateObject("B", &parent)->transform();
  Transform& c = scene.CreateObject("C", &parent)->transform();
  // The fixture created child under parent before B and C, so the starting order is child, B, C.
  EXPECT_EQ(child.GetSiblingIndex(), 0);
  EXPECT_EQ(c.GetSiblingIndex(), 2);
  c.SetAsFirstSibling();
  EXPECT_EQ(parent.GetChild(0), &c);
  EXPECT_EQ(parent.GetChild(1), &child);
  // The order was C, child, B; inserting B at 0 pushes the others back to give B, C, child.
  b.SetSiblingIndex(0);
  EXPECT_EQ(parent.GetChild(0), &b);
  // Already last, so this must leave the order as it is. Index 3 is one past the end and yields
  // null.
  child.SetAsLastSibling();
  EXPECT_EQ(parent.GetChild(2), &child);
  EXPECT_EQ(parent.GetChild(3), nullptr);
}

TEST_F(TransformTest, RotatingInOwnOrWorldSpace) {
  parent.SetRotation(Euler(0, 90, 0));
  child.SetLocalRotation(Euler(0, 0, 0));

  // About the object's own x axis (world -z here, because of the parent).
  child.Rotate(Vec3(1, 0, 0), 90, Space::Self);
  ExpectNear(child.forward(), {0, -1, 0});
  child.SetLocalRotation(kQuatIdentity);

  // About world x: forward (world +x) does not move.
  child.Rotate(Vec3(1, 0, 0), 90, Space::World);
  // The parent's turn puts forward on the rotation axis itself, so only up can show the rotation:
  // it goes from +y to +z.
  ExpectNear(child.forward(), {1, 0, 0});
  ExpectNear(child.up(), {0, 0, 1});
  child.SetLocalRotation(kQuatIdentity);

  // Euler angles in own space post-multiply the local rotation.
  child.Rotate(Vec3(0, 90, 0));
  ExpectNear(child.localEulerAngles(), {0, 90, 0});
  // The local turn adds to the parent's 90 about y, so forward ends 180 from world +z.
  ExpectNear(child.forward(), {0, 0, -1});

  Transform& t = scene.CreateObject("Orbit")->transform();
  t.SetPosition({1, 0, 0});
  t.RotateAround({0, 0, 0}, {0, 1, 0}, 90);
  // A quarter turn about y takes +x to -z, the same direction of turn as Euler(0, 90, 0).
  ExpectNear(t.position(), {0, 0, -1});
  t.LookAt({0, 0, 5});
  ExpectNear(t.forward(), {0, 0, 1});
  t.Translate({0, 0, 2});
  // Forward is world +z after LookAt, so the step of 2 goes from z = -1 to z = 1.
  ExpectNear(t.position(), {0, 0, 1});
}

}  // namespace
}  // namespace tf
