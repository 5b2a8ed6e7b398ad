// Ray casts through the scene's colliders as game code sees them: which collider is reported,
// where, with what normal and texture coordinate, and which colliders are passed over.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "support/ExpectVec.h"

namespace tf {
namespace {

constexpr float kTol = 1e-4f;

constexpr ExpectVecWithin ExpectVec{kTol};

class PhysicsRaycastTest : public ::testing::Test {
 protected:
  SceneObject* Make(const std::string& name, Vec3 position, Transform* parent = nullptr) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->transform().SetLocalPosition(position);
    return o;
  }
  // A 1 x 1 quad facing -z, hit through a mesh collider.
  SceneObject* MakeQuad(const std::string& name, Vec3 position, Transform* parent = nullptr) {
    SceneObject* o = Make(name, position, parent);
    o->AddComponent<MeshFilter>()->mesh = Primitives::Quad();
    o->AddComponent<MeshCollider>();
    return o;
  }
  static std::string HitName(const Ray& ray, uint32_t mask = Layers::kDefaultRaycast) {
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, Physics::kInfinity, mask)) return "";
    return hit.collider->name();
  }

  Engine engine;
  Scene& scene = engine.scene();
  const Ray forward{Vec3{0.0f}, vec3::forward};
};

TEST_F(PhysicsRaycastTest, NearestOfSeveralCollidersWins) {
  auto* box = Make("box", {0, 0, 5})->AddComponent<BoxCollider>();
  auto* sphere = Make("sphere", {0, 0, 3})->AddComponent<SphereCollider>();
  Make("capsule", {0, 0, 8})->AddComponent<CapsuleCollider>();
  MakeQuad("quad", {0, 0, 6.5f});
  Make("aside", {3, 0, 1})->AddComponent<BoxCollider>();  // off the ray

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(forward, hit));
  EXPECT_EQ(hit.collider, sphere);
  EXPECT_NEAR(hit.distance, 2.5f, kTol);
  ExpectVec(hit.point, {0, 0, 2.5f});
  ExpectVec(hit.normal, {0, 0, -1});
  EXPECT_EQ(hit.textureCoord, Vec2(0.0f));
  EXPECT_EQ(hit.triangleIndex, -1);

  struct Case {
    std::vector<Component*> off;
    std::string expected;
    float distance;
  };
  const Case cases[] = {
      {{sphere}, "box", 4.5f},
      {{sphere, box}, "quad", 6.5f},
  };
  for (const Case& c : cases) {
    for (Component* x : c.off)
      x->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(forward, hit)) << c.expected;
    EXPECT_EQ(hit.collider->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, kTol) << c.expected;
    for (Component* x : c.off)
      x->SetEnabled(true);
  }

  // Every collider on the ray, nearest first; maxDistance cuts the list.
  std::vector<std::string> names;
  for (const RaycastHit& h : Physics::RaycastAll(forward))
    names.push_back(h.collider->name());
  EXPECT_EQ(names, (std::vector<std::string>{"sphere", "box", "quad", "capsule"}));
  EXPECT_EQ(Physics::RaycastAll(forward, 5.0f).size(), 2u);
  EXPECT_FALSE(Physics::Raycast(forward, 2.4f));
  EXPECT_TRUE(Physics::Raycast(forward, 2.5f));
}

TEST_F(PhysicsRaycastTest, MeshHitReportsInterpolatedTextureCoordinate) {
  MakeQuad("quad", {0, 0, 2});
  struct Case {
    Vec2 target;  // point on the quad, in its plane
    Vec2 uv;
  };
  const Case cases[] = {
      {{0.0f, 0.0f}, {0.5f, 0.5f}},
      {{-0.25f, 0.25f}, {0.25f, 0.75f}},
      {{0.4f, -0.4f}, {0.9f, 0.1f}},
      {{-0.49f, -0.49f}, {0.01f, 0.01f}},
  };
  for (const Case& c : cases) {
    const Vec3 target{c.target.x, c.target.y, 2.0f};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3{0.0f}, target), hit));
    EXPECT_NEAR(hit.textureCoord.x, c.uv.x, kTol);
    EXPECT_NEAR(hit.textureCoord.y, c.uv.y, kTol);
    ExpectVec(hit.point, target);
    ExpectVec(hit.normal, {0, 0, -1});
    EXPECT_TRUE(hit.triangleIndex == 0 || hit.triangleIndex == 1);
  }
  // Outside the quad, and from behind (the side no camera is meant to see): no hit.
  EXPECT_FALSE(Physics::Raycast(Ray(Vec3{0.0f}, Vec3{0.6f, 0.0f, 2.0f})));
  EXPECT_FALSE(Physics::Raycast(Ray(Vec3{0, 0, 4}, vec3::back)));
}

TEST_F(PhysicsRaycastTest, LayerMaskSelectsColliders) {
  ASSERT_TRUE(Layers::SetUserLayerName(8, "Painting"));
  SceneObject* target = Make("target", {0, 0, 3});
  target->AddComponent<BoxCollider>();
  struct Case {
    int layer;
    uint32_t mask;
    bool hit;
  };
  const int painting = Layers::NameToLayer("Painting");
  const Case cases[] = {
      {Layers::kDefault, Layers::kDefaultRaycast, true},
      {Layers::NameToLayer("Ignore Raycast"), Layers::kDefaultRaycast, false},
      {Layers::kIgnoreRaycast, Layers::kAll, true},
      {painting, Layers::Mask(painting), true},
      {Layers::kDefault, Layers::Mask(painting), false},
      {painting, Layers::kDefaultRaycast, true},
      {painting, 0u, false},
  };
  for (const Case& c : cases) {
    target->SetLayer(c.layer);
    EXPECT_EQ(Physics::Raycast(forward, Physics::kInfinity, c.mask), c.hit)
        << "layer " << c.layer << " mask " << c.mask;
  }
  // A collider behind one that is masked out is still found.
  Make("behind", {0, 0, 6})->AddComponent<SphereCollider>();
  target->SetLayer(Layers::kIgnoreRaycast);
  EXPECT_EQ(HitName(forward), "behind");
  Layers::ResetUserLayers();
}

TEST_F(PhysicsRaycastTest, InactiveObjectsDisabledAndDestroyedCollidersAreSkipped) {
  SceneObject* parent = Make("parent", {0, 0, 0});
  SceneObject* near = Make("near", {0, 0, 2}, &parent->transform());
  auto* nearCollider = near->AddComponent<BoxCollider>();
  Make("far", {0, 0, 6})->AddComponent<BoxCollider>();
  ASSERT_EQ(HitName(forward), "near");

  nearCollider->SetEnabled(false);
  EXPECT_EQ(HitName(forward), "far");
  nearCollider->SetEnabled(true);
  near->SetActive(false);
  EXPECT_EQ(HitName(forward), "far");
  near->SetActive(true);
  parent->SetActive(false);
  EXPECT_EQ(HitName(forward), "far");
  parent->SetActive(true);
  EXPECT_EQ(HitName(forward), "near");

  // A collider on an object that was never active is never registered.
  SceneObject* hidden = Make("hidden", {0, 0, 1});
  hidden->SetActive(false);
  hidden->AddComponent<SphereCollider>();
  EXPECT_EQ(HitName(forward), "near");

  // Destruction takes effect at the end of the frame; until then the collider is still hit.
  scene.Destroy(nearCollider);
  EXPECT_EQ(HitName(forward), "near");
  engine.Step();
  EXPECT_EQ(HitName(forward), "far");
  scene.Destroy(scene.Find("far"));
  engine.Step();
  EXPECT_EQ(HitName(forward), "");
  EXPECT_TRUE(PhysicsWorld::Of(scene).colliders().empty());
}

TEST_F(PhysicsRaycastTest, CollidersFollowRotatedAndScaledParents) {
  // Box: the parent's 90-degree turn about y swaps its x and z, so the unit box spans
  // x +-3, y +-2, z +-1 around (0, 0, 10).
  SceneObject* boxParent = Make("boxParent", {0, 0, 10});
  boxParent->transform().SetLocalEulerAngles({0, 90, 0});
  boxParent->transform().SetLocalScale({2, 4, 6});
  Make("box", {0, 0, 0}, &boxParent->transform())->AddComponent<BoxCollider>();
  struct Case {
    Ray ray;
    float distance;
    Vec3 normal;
  };
  const Case cases[] = {
      {Ray({0, 0, 0}, vec3::forward), 9.0f, {0, 0, -1}},
      {Ray({10, 0, 10}, vec3::left), 7.0f, {1, 0, 0}},
      {Ray({0, 10, 10}, vec3::down), 8.0f, {0, 1, 0}},
      {Ray({-2.9f, -1.9f, 0}, vec3::forward), 9.0f, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.ray, hit));
    EXPECT_NEAR(hit.distance, c.distance, kTol);
    ExpectVec(hit.normal, c.normal);
    ExpectVec(hit.point, c.ray.GetPoint(c.distance));
  }
  EXPECT_FALSE(Physics::Raycast(Ray({3.1f, 0, 0}, vec3::forward)));
  boxParent->SetActive(false);

  // Quad under a parent scaled (4, 2, 1) and turned 180 degrees about y: it now faces +z, and
  // its local x runs along world -x.
  SceneObject* quadParent = Make("quadParent", {0, 0, 5});
  quadParent->transform().SetLocalEulerAngles({0, 180, 0});
  quadParent->transform().SetLocalScale({4, 2, 1});
  MakeQuad("quad", {0, 0, 0}, &quadParent->transform());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({1, 0.5f, 10}, vec3::back), hit));
  EXPECT_NEAR(hit.distance, 5.0f, kTol);
  EXPECT_NEAR(hit.textureCoord.x, 0.25f, kTol);
  EXPECT_NEAR(hit.textureCoord.y, 0.75f, kTol);
  ExpectVec(hit.normal, {0, 0, 1});
  EXPECT_FALSE(Physics::Raycast(Ray({2.1f, 0, 10}, vec3::back), hit)) << "x beyond +-2";
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, vec3::forward))) << "its back faces the origin";
  quadParent->SetActive(false);

  // A sphere stays round under non-uniform scale: its radius takes the largest axis.
  SceneObject* sphere = Make("sphere", {0, 0, 10});
  sphere->transform().SetLocalScale({1, 3, 1});
  sphere->AddComponent<SphereCollider>();
  ASSERT_TRUE(Physics::Raycast(forward, hit));
  EXPECT_NEAR(hit.distance, 8.5f, kTol);
  sphere->SetActive(false);

  // A capsule along x, scaled 2x along that axis: it reaches x = +-2 at y = z = 0.
  SceneObject* capsule = Make("capsule", {0, 0, 0});
  capsule->transform().SetLocalScale({2, 1, 1});
  auto* cc = capsule->AddComponent<CapsuleCollider>();
  cc->direction = 0;
  ASSERT_TRUE(Physics::Raycast(Ray({10, 0, 0}, vec3::left), hit));
  EXPECT_NEAR(hit.distance, 8.0f, kTol);
  ExpectVec(hit.normal, {1, 0, 0});
  ASSERT_TRUE(Physics::Raycast(Ray({1.5f, 5, 0}, vec3::down), hit));
  EXPECT_NEAR(hit.distance, 4.5f, kTol) << "the straight part has radius 0.5";
}

TEST_F(PhysicsRaycastTest, RaysStartingInsideASolidDoNotHitIt) {
  Make("box", {0, 0, 0})->AddComponent<BoxCollider>();
  Make("sphere", {0, 0, 5})->AddComponent<SphereCollider>();
  EXPECT_EQ(HitName(forward), "sphere");
  // From the sphere's centre the ray leaves the sphere unreported and meets the box.
  EXPECT_EQ(HitName(Ray({0, 0, 5}, vec3::back)), "box");
  EXPECT_EQ(HitName(Ray({0, 0, 5}, vec3::forward)), "");
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -5}, vec3::zero))) << "a ray without direction";
}

// Rays through the edges and corners triangles share: the symmetric parts of the toys have an
// edge down their middle, where a close-up camera looks and a player taps.
TEST_F(PhysicsRaycastTest, ARayThroughAnEdgeOrCornerTrianglesShareHitsTheMesh) {
  SceneObject* o = Make("grid", {0, 0, 0});
  // A grid of 16 x 4 quads facing -z, x from -2 to 2, y from -0.5 to 0.5: enough triangles
  // for the hierarchy to split them, along x = 0 among other places.
  auto mesh = std::make_shared<Mesh>("grid");
  std::vector<Vec3> v;
  std::vector<uint32_t> t;
  constexpr uint32_t kColumns = 16, kRows = 4;
  for (uint32_t i = 0; i <= kColumns; ++i)
    for (uint32_t j = 0; j <= kRows; ++j)
      v.push_back({-2.0f + 4.0f * i / kColumns, -0.5f + 1.0f * j / kRows, 0.0f});
  for (uint32_t i = 0; i < kColumns; ++i) {
    for (uint32_t j = 0; j < kRows; ++j) {
      const uint32_t a = i * (kRows + 1) + j, b = a + 1, c = a + kRows + 1, d = c + 1;
      t.insert(t.end(), {a, b, d, a, d, c});
    }
  }
  mesh->SetVertices(v);
  mesh->SetTriangles(t);
  o->AddComponent<MeshFilter>()->mesh = mesh;
  o->AddComponent<MeshCollider>();
  // On the edge between two quads, on a quad's diagonal, where edges meet. (A ray grazing the
  // mesh's outline exactly may go either way.)
  for (const Vec2 start : {Vec2{0, 0.1f}, Vec2{0, 0}, Vec2{1, 0}, Vec2{-1, 0.3f}, Vec2{0.3f, 0.3f},
                           Vec2{-0.25f, -0.25f}}) {
    SCOPED_TRACE(testing::Message() << start.x << " " << start.y);
    for (const Vec3 dir : {Vec3{0, 0, 1}, Normalized(Vec3{0, -0.342f, 0.94f})}) {
      // Aimed to meet the quads at (start.x, start.y), 3 units on.
      const Vec3 origin = Vec3{start.x, start.y, 0} - dir * 3.0f;
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(Ray(origin, dir), hit)) << dir.y;
      EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    }
  }
}

// A ray along one of a mesh's planes of symmetry (a tap on the middle column of a close-up of a
// toy part) runs exactly on the faces of the boxes its triangle hierarchy splits the mesh into:
// it must still hit the mesh, from either side of a split and along every axis.
TEST_F(PhysicsRaycastTest, ARayAlongAMeshsPlaneOfSymmetryHitsIt) {
  SceneObject* ball = Make("ball", {0, 0, 0});
  ball->AddComponent<MeshFilter>()->mesh = Primitives::Sphere();
  ball->AddComponent<MeshCollider>();
  const struct {
    Vec3 origin, direction;
  } rays[] = {{{0, 0, -5}, vec3::forward},    {{0, 0, 5}, vec3::back},
              {{0, 5, 0}, vec3::down},        {{0, -5, 0}, vec3::up},
              {{-5, 0, 0}, vec3::right},      {{5, 0, 0}, vec3::left},
              {{0, 0.2f, -5}, vec3::forward}, {{0.2f, 0, -5}, vec3::forward}};
  for (const auto& r : rays) {
    SCOPED_TRACE(testing::Message() << r.origin.x << " " << r.origin.y << " " << r.origin.z);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(r.origin, r.direction), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 0.05f);
  }
}

}  // namespace
}  // namespace tf
