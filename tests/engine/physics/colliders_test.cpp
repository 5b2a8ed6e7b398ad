// Collider shapes on their own: how colliders added by code size themselves, closest points,
// world bounds, and mesh colliders following changes to their mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/data/SceneFile.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "support/ExpectVec.h"

namespace tf {
namespace {

// The default tolerance for positions, sizes and distances. Checks against round meshes use wider
// ones, because their flat facets only approximate the curve.
constexpr float kTol = 1e-4f;

constexpr ExpectVecWithin ExpectVec{kTol};

// Scales first and then moves, so the offset itself is not scaled. The vertices are edited in a
// copy, and SetVertices is what puts them into the mesh. Scale (3, 1, 2) with offset (0, 1, 0)
// turns the unit box into one of size (3, 1, 2) centred on (0, 1, 0).
std::shared_ptr<Mesh> StretchedBox(Vec3 scale, Vec3 offset) {
  std::shared_ptr<Mesh> m = Primitives::MakeBox();
  std::vector<Vec3> v = m->vertices();
  for (Vec3& p : v)
    p = p * scale + offset;
  m->SetVertices(std::move(v));
  return m;
}

class CollidersTest : public ::testing::Test {
 protected:
  // A null mesh leaves out the MeshFilter altogether, which gives the "no mesh" cases. The filter
  // has to be in place before a collider is added, as the collider takes its size from the mesh
  // when it is created.
  SceneObject* WithMesh(std::shared_ptr<Mesh> mesh) {
    SceneObject* o = scene.CreateObject("o");
    if (mesh) o->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    return o;
  }
  Engine engine;
  Scene& scene = engine.scene();
};

TEST_F(CollidersTest, BoxAddedAtRunTimeFitsTheMeshBounds) {
  struct Case {
    std::string what;
    std::shared_ptr<Mesh> mesh;
    Vec3 center, size;
  };
  // The offset box shows that the centre is fitted as well as the size. Without a mesh the
  // collider keeps its defaults, a unit box around the origin.
  const Case cases[] = {
      {"sphere", Primitives::Sphere(), {0, 0, 0}, {1, 1, 1}},
      {"box", Primitives::Box(), {0, 0, 0}, {1, 1, 1}},
      {"capsule", Primitives::Capsule(), {0, 0, 0}, {1, 2, 1}},
      {"offset box", StretchedBox({3, 1, 2}, {0, 1, 0}), {0, 1, 0}, {3, 1, 2}},
      {"no mesh", nullptr, {0, 0, 0}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* box = WithMesh(c.mesh)->AddComponent<BoxCollider>();
    ExpectVec(box->center, c.center);
    ExpectVec(box->size, c.size);
  }
}

TEST_F(CollidersTest, CapsuleAddedAtRunTimeFitsTheMeshAlongItsLongestSide) {
  struct Case {
    std::string what;
    std::shared_ptr<Mesh> mesh;
    Vec3 center;
    float radius, height;
    int direction;
  };
  // Direction is 0 for x, 1 for y and 2 for z. The longest side gives direction and height, and
  // the larger of the other two gives twice the radius: size (4, 1, 2) becomes direction 0, height
  // 4 and radius 1. The sphere and the box have no longest side, and such a tie goes to y.
  const Case cases[] = {
      {"sphere", Primitives::Sphere(), {0, 0, 0}, 0.5f, 1.0f, 1},
      {"box", Primitives::Box(), {0, 0, 0}, 0.5f, 1.0f, 1},
      {"capsule", Primitives::Capsule(), {0, 0, 0}, 0.5f, 2.0f, 1},
      {"long along x", StretchedBox({4, 1, 2}, {1, 0, 0}), {1, 0, 0}, 1.0f, 4.0f, 0},
      {"long along z", StretchedBox({1, 1, 3}, {0, 0, 0}), {0, 0, 0}, 0.5f, 3.0f, 2},
      {"no mesh", nullptr, {0, 0, 0}, 0.5f, 2.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* cap = WithMesh(c.mesh)->AddComponent<CapsuleCollider>();
    ExpectVec(cap->center, c.center);
    EXPECT_NEAR(cap->radius, c.radius, kTol);
    EXPECT_NEAR(cap->height, c.height, kTol);
    EXPECT_EQ(cap->direction, c.direction);
  }
}

TEST_F(CollidersTest, ShapeValuesGivenBeforeCreationAreKept) {
  // As the scene-data loader does: fields filled before the object is first active.
  SceneObject* parent = scene.CreateObject("parent");
  // Under an inactive parent the new components are not created in full yet, so fields can be set
  // before the fitting to the mesh takes place. Activating the parent further down sets that off.
  parent->SetActive(false);
  SceneObject* o = scene.CreateObject("o", &parent->transform());
  o->AddComponent<MeshFilter>()->mesh = Primitives::Capsule();
  auto* box = o->AddComponent<BoxCollider>();
  box->size = {0.2f, 0.3f, 0.4f};
  auto* cap = o->AddComponent<CapsuleCollider>();
  // Changing one field is enough to keep the whole shape. A fit to this mesh would have put the
  // radius back to 0.5.
  cap->radius = 0.1f;
  auto* kept = o->AddComponent<BoxCollider>();
  // Size (1, 1, 1) given on purpose looks the same as a size nobody touched, so it has to be
  // marked. The unmarked box below has the same values and is fitted to (1, 2, 1).
  kept->KeepShapeOnCreate();  // the defaults themselves, asked for explicitly
  auto* fitted = o->AddComponent<BoxCollider>();
  parent->SetActive(true);
  ExpectVec(box->size, {0.2f, 0.3f, 0.4f});
  EXPECT_EQ(cap->radius, 0.1f);
  EXPECT_EQ(cap->height, 2.0f);
  ExpectVec(kept->size, {1, 1, 1});
  ExpectVec(fitted->size, {1, 2, 1});  // untouched defaults still fit the mesh

  // Game code that sets values right after adding (the usual way) gets them.
  SceneObject* zoneObject = scene.CreateObject("zone");
  zoneObject->AddComponent<MeshFilter>()->mesh = Primitives::Sphere();
  auto* zone = zoneObject->AddComponent<CapsuleCollider>();
  // This object is active, so the fit has already happened when the component is added, and the
  // assignments simply replace it. Radius 1 with height 2 leaves no straight part: a ball around
  // (0, 1, 0), reaching from 0 to 2 in y.
  zone->center = {0, 1, 0};
  zone->radius = 1.0f;
  zone->height = 2.0f;
  ExpectVec(zone->bounds().min(), {-1, 0, -1});
  ExpectVec(zone->bounds().max(), {1, 2, 1});
}

TEST_F(CollidersTest, CollidersFromSceneDataKeepTheirValues) {
  // The component types must be registered before the load, which looks them up by the names in
  // the text.
  RegisterPhysicsComponents(ComponentRegistry::Get());
  RegisterMeshFilter(ComponentRegistry::Get());
  const AssetStore store{std::filesystem::temp_directory_path()};
  const LoadResult r = LoadSceneText(scene, store, R"({"objects": [
    {"id": "part", "name": "part", "position": [0, 0, 5], "components": [
      {"type": "MeshFilter", "fields": {"mesh": {"primitive": "capsule"}}},
      {"type": "BoxCollider", "fields": {"center": [0, 0.5, 0], "size": [0.2, 0.3, 0.4]}},
      {"type": "CapsuleCollider", "fields": {"radius": 0.25, "height": 1.5, "direction": 2}},
      {"type": "SphereCollider", "fields": {"radius": 0.75}}]},
    {"id": "screen", "name": "screen", "position": [0, 0, 10], "components": [
      {"type": "MeshFilter", "fields": {"mesh": "quad"}},
      {"type": "MeshCollider"}]}]})",
                                     "parts.json");
  ASSERT_TRUE(r.ok) << r.error;
  SceneObject* part = scene.Find("part");
  ASSERT_TRUE(part);
  auto* box = part->GetComponent<BoxCollider>();
  ExpectVec(box->center, {0, 0.5f, 0});
  // The object also carries a capsule mesh, so a fit would have shown up here as (1, 2, 1).
  ExpectVec(box->size, {0.2f, 0.3f, 0.4f});
  auto* capsule = part->GetComponent<CapsuleCollider>();
  EXPECT_EQ(capsule->radius, 0.25f);
  EXPECT_EQ(capsule->height, 1.5f);
  EXPECT_EQ(capsule->direction, 2);
  EXPECT_EQ(part->GetComponent<SphereCollider>()->radius, 0.75f);

  // The nearest along +z is the sphere (radius 0.75 around z = 5).
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray(Vec3{0.0f}, vec3::forward), hit));
  EXPECT_EQ(hit.collider, part->GetComponent<SphereCollider>());
  EXPECT_NEAR(hit.distance, 4.25f, kTol);
  // The loaded quad reports texture coordinates.
  ASSERT_TRUE(Physics::Raycast(Ray({3.25f, 3.25f, 0}, Vec3{-3, -3, 10}), hit));
  EXPECT_EQ(hit.collider->name(), "screen");
  // The ray reaches z = 10 at (0.25, 0.25), which on a unit quad centred on the axis is 0.25 + 0.5
  // = 0.75 in both directions. On its way past z = 5 it is 1.75 off in x and y, well clear of the
  // part's colliders.
  EXPECT_NEAR(hit.textureCoord.x, 0.75f, kTol);
  EXPECT_NEAR(hit.textureCoord.y, 0.75f, kTol);
}

TEST_F(CollidersTest, ClosestPointOnABox) {
  SceneObject* o = scene.CreateObject("box");
  o->transform().SetPosition({10, 0, 0});
  auto* box = o->AddComponent<BoxCollider>();
  box->size = {2, 4, 6};
  struct Case {
    std::string what;
    Vec3 p, expected;
  };
  // The box spans 9 to 11 in x, -2 to 2 in y and -3 to 3 in z. Each coordinate is limited to its
  // span separately, so (15, 9, -9) becomes (11, 2, -3), and a point inside or on the surface
  // comes back unchanged.
  const Case cases[] = {
      {"outside a face", {15, 1, 2}, {11, 1, 2}},
      {"outside a corner", {15, 9, -9}, {11, 2, -3}},
      {"outside an edge", {13, 5, 0.5f}, {11, 2, 0.5f}},
      {"inside", {10.5f, -1, 2}, {10.5f, -1, 2}},
      {"on the surface", {9, 0, 0}, {9, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectVec(box->ClosestPoint(c.p), c.expected);
  }

  // Turned 45 degrees about y: the nearest point of the box differs from that of its bounds.
  o->transform().SetPosition({0, 0, 0});
  o->transform().SetEulerAngles({0, 45, 0});
  box->size = {2, 2, 2};
  // The cube has half size 1. Turned by 45 degrees, its face towards (1, 0, 1) has its middle at
  // (h, 0, h), about 0.707 each, while its bounds reach r, about 1.414, along x and z. The corner
  // of the bounds is therefore well outside the cube itself.
  const float h = std::sqrt(0.5f);
  const float r = std::sqrt(2.0f);
  ExpectVec(box->bounds().extents, {r, 1, r});
  ExpectVec(box->ClosestPointOnBounds({5, 0, 5}), {r, 0, r});
  const Vec3 onFace = box->ClosestPoint({5, 0, 5});
  EXPECT_NEAR(Length(onFace), 1.0f, kTol) << "the middle of the face turned towards (1, 0, 1)";
  ExpectVec(onFace, {h, 0, h});
  ExpectVec(box->ClosestPointOnBounds({0.5f, 0.5f, 0.5f}), {0.5f, 0.5f, 0.5f});
}

TEST_F(CollidersTest, ClosestPointOnRoundShapesAndMeshes) {
  auto* sphere = scene.CreateObject("s")->AddComponent<SphereCollider>();
  sphere->center = {0, 1, 0};
  sphere->radius = 2.0f;
  ExpectVec(sphere->ClosestPoint({0, 1, 10}), {0, 1, 2});
  ExpectVec(sphere->ClosestPoint({0.5f, 1.5f, 0}), {0.5f, 1.5f, 0});

  SceneObject* co = scene.CreateObject("c");
  co->transform().SetPosition({0, 0, 20});
  auto* capsule = co->AddComponent<CapsuleCollider>();  // y axis, ends at y = +-0.5
  ExpectVec(capsule->ClosestPoint({3, 0.2f, 20}), {0.5f, 0.2f, 20});
  // The top of the capsule is the end of its axis at 0.5 plus the radius 0.5, so y = 1. The next
  // point, (0.1, -0.9), lies about 0.41 from the lower end of the axis, less than the radius, and
  // so counts as inside.
  ExpectVec(capsule->ClosestPoint({0, 5, 20}), {0, 1, 20});
  ExpectVec(capsule->ClosestPoint({0.1f, -0.9f, 20}), {0.1f, -0.9f, 20});
  ExpectVec(capsule->ClosestPointOnBounds({0, 0, 0}), {0, 0, 19.5f});

  SceneObject* mo = scene.CreateObject("m");
  mo->transform().SetPosition({0, 0, -20});
  // A finely divided sphere, since its flat facets lie slightly inside the true one; the check
  // against radius 0.5 allows 2e-3 for that. A point inside the closed mesh is returned as it is,
  // as with the solid shapes.
  mo->AddComponent<MeshFilter>()->mesh = Primitives::MakeSphere(64, 32);
  auto* mesh = mo->AddComponent<MeshCollider>();
  EXPECT_NEAR(Distance(mesh->ClosestPoint({3, 0, -20}), {0.5f, 0, -20}), 0.0f, 2e-3f);
  ExpectVec(mesh->ClosestPoint({0.1f, 0.2f, -20}), {0.1f, 0.2f, -20});  // inside
}

TEST_F(CollidersTest, MeshColliderFollowsItsMesh) {
  std::shared_ptr<Mesh> quad = Primitives::MakeQuad();
  SceneObject* o = scene.CreateObject("quad");
  o->transform().SetPosition({0, 0, 5});
  auto* filter = o->AddComponent<MeshFilter>();
  filter->mesh = quad;
  auto* collider = o->AddComponent<MeshCollider>();
  const Ray ray(Vec3{0.0f}, vec3::forward);
  RaycastHit hit;
  ASSERT_TRUE(collider->Raycast(ray, hit, 100.0f));
  EXPECT_NEAR(hit.distance, 5.0f, kTol);

  // Editing the mesh moves what the ray meets.
  std::vector<Vec3> v = quad->vertices();
  for (Vec3& p : v)
    p.z -= 2.0f;
  // Until this call the change exists only in the copy `v`. The quad then lies 2 nearer, at 5 - 2
  // = 3, and the collider has to notice without being told.
  quad->SetVertices(v);
  ASSERT_TRUE(collider->Raycast(ray, hit, 100.0f));
  EXPECT_NEAR(hit.distance, 3.0f, kTol);

  // Another mesh on the filter, then a mesh of the collider's own, which wins over the filter.
  filter->mesh = Primitives::Sphere();
  ASSERT_TRUE(collider->Raycast(ray, hit, 100.0f));
  // The sphere has radius 0.5 around z = 5, so the ray meets it at 4.5. The box that replaces it
  // is 4 deep and is met at 5 - 2 = 3.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  collider->sharedMesh = StretchedBox({1, 1, 4}, {0, 0, 0});
  ASSERT_TRUE(collider->Raycast(ray, hit, 100.0f));
  EXPECT_NEAR(hit.distance, 3.0f, kTol);
  ExpectVec(collider->bounds().size(), {1, 1, 4});

  // With neither a filter mesh nor one of its own the collider has no shape, and a cast simply
  // misses.
  filter->mesh = nullptr;
  collider->sharedMesh = nullptr;
  EXPECT_FALSE(collider->Raycast(ray, hit, 100.0f));

  // Collider::Raycast honours the length and the enabled flag.
  collider->sharedMesh = quad;
  // The quad still has its edited vertices and lies at distance 3, so a length of 2.9 stops just
  // short of it. The next cast is long enough and misses only because the collider is disabled.
  EXPECT_FALSE(collider->Raycast(ray, hit, 2.9f));
  collider->SetEnabled(false);
  EXPECT_FALSE(collider->Raycast(ray, hit, 100.0f));
}

TEST_F(CollidersTest, CollidersSharingAMeshEachFollowItsEdits) {
  // A toy and its copy use one mesh: both meet what the mesh is now, whichever casts first.
  std::shared_ptr<Mesh> quad = Primitives::MakeQuad();
  SceneObject* original = scene.CreateObject("quad");
  original->transform().SetPosition({0, 0, 5});
  original->AddComponent<MeshFilter>()->mesh = quad;
  original->AddComponent<MeshCollider>();
  // The copy is placed at z = 7, behind the original. Each cast asks one collider alone, so the
  // original in front does not block it.
  SceneObject* copy = scene.Instantiate(*original, Vec3{0, 0, 7}, Quat{});
  ASSERT_TRUE(copy);
  const MeshCollider* colliders[] = {original->GetComponent<MeshCollider>(),
                                     copy->GetComponent<MeshCollider>()};
  const Ray ray(Vec3{0.0f}, vec3::forward);
  RaycastHit hit;
  // The first round casts without an edit and gets 5 and 7. After one edit the distances are 4 and
  // 6, after two 3 and 5. The original casts first each time, so a change note on the mesh that
  // the first reader cleared would leave the copy with the old shape.
  for (int edits = 0; edits < 3; ++edits) {
    if (edits > 0) {  // the mesh moves 1 towards the ray's origin
      std::vector<Vec3> v = quad->vertices();
      for (Vec3& p : v)
        p.z -= 1.0f;
      quad->SetVertices(v);
    }
    for (size_t i = 0; i < 2; ++i) {
      ASSERT_TRUE(colliders[i]->Raycast(ray, hit, 100.0f));
      EXPECT_NEAR(hit.distance, (i == 0 ? 5.0f : 7.0f) - static_cast<float>(edits), kTol)
          << "collider " << i << " after " << edits << " edits";
    }
  }
}

TEST_F(CollidersTest, WorldBoundsOfScaledShapes) {
  SceneObject* o = scene.CreateObject("o");
  o->transform().SetPosition({1, 2, 3});
  o->transform().SetLocalScale({1, 3, 1});
  auto* sphere = o->AddComponent<SphereCollider>();
  ExpectVec(sphere->bounds().center, {1, 2, 3});
  // A sphere stays round under uneven scale by taking the largest factor: 0.5 * 3 = 1.5 on all
  // three axes.
  ExpectVec(sphere->bounds().extents, {1.5f, 1.5f, 1.5f});

  auto* capsule = o->AddComponent<CapsuleCollider>();
  capsule->direction = 2;
  capsule->height = 4.0f;
  // Radius 0.5 scaled by the larger of x and y (3) is 1.5; the segment runs 0.5 either way.
  ExpectVec(capsule->bounds().extents, {1.5f, 1.5f, 2.0f});

  auto* box = o->AddComponent<BoxCollider>();
  box->center = {0, 1, 0};
  // The collider's centre is scaled along with the object: y is 2 + 1 * 3 = 5. Unlike the sphere,
  // the box takes each axis's own factor, so only its y extent grows, from 0.5 to 1.5.
  ExpectVec(box->bounds().center, {1, 5, 3});
  ExpectVec(box->bounds().extents, {0.5f, 1.5f, 0.5f});
}

}  // namespace
}  // namespace tf
