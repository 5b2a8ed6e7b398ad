// Meshes and the built-in primitives: their shapes, facing, texture coordinates (each point of
// the surface has its own), lookup by name and as scene-data fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/types/Json.h"
#include "support/ExpectVec.h"
#include "support/NoIdsSaveContext.h"

namespace tf {
namespace {

// Default tolerance for the comparisons; the bounds sizes below pass a wider 1e-3.
constexpr float kTol = 1e-4f;

constexpr ExpectVecWithin ExpectVec{kTol};

// The z part of a 3D cross product. For two edges of a triangle its size is twice the area: (1, 0)
// and (0, 1) give 1 for a triangle of area 0.5.
float Cross2(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// True when two uv triangles share interior area (touching along edges or corners is fine).
bool Overlap(const Vec2 a[3], const Vec2 b[3]) {
  // Cheap first test: if the bounding boxes do not overlap in x or y, neither do the triangles.
  // This matters because the caller tries each pair of triangles in a mesh.
  for (int axis = 0; axis < 2; ++axis) {
    const float aLo = std::min({a[0][axis], a[1][axis], a[2][axis]});
    const float aHi = std::max({a[0][axis], a[1][axis], a[2][axis]});
    const float bLo = std::min({b[0][axis], b[1][axis], b[2][axis]});
    const float bHi = std::max({b[0][axis], b[1][axis], b[2][axis]});
    if (aHi <= bLo || bHi <= aLo) return false;
  }
  // Separating axis test: two convex shapes are apart exactly when their projections onto the
  // normal of some edge are, so the six edges of both triangles are enough.
  const Vec2* tris[2] = {a, b};
  for (const Vec2* t : tris) {
    for (int e = 0; e < 3; ++e) {
      const Vec2 edge = t[(e + 1) % 3] - t[e];
      const Vec2 axis{-edge.y, edge.x};
      float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
      for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < 3; ++i) {
          const float d = Dot(axis, tris[k][i]);
          lo[k] = std::min(lo[k], d);
          hi[k] = std::max(hi[k], d);
        }
      }
      // The axis is not normalised, so projections grow with the edge's length and the slack has
      // to grow too. With edge (0.5, 0) the axis is (0, 0.5); triangles spanning y 0 to 0.2 and
      // 0.2 to 0.4 project to 0..0.1 and 0.1..0.2, which only touch and count as apart even with
      // rounding.
      const float slack = 1e-6f * Length(axis);
      if (hi[0] <= lo[1] + slack || hi[1] <= lo[0] + slack) return false;
    }
  }
  return true;
}

// A primitive's lookup name and the full size of its bounding box, not its half extents.
struct Shape {
  std::string name;
  Vec3 size;
};
const Shape kShapes[] = {
    {"box", {1, 1, 1}},  {"sphere", {1, 1, 1}},   {"cylinder", {1, 2, 1}}, {"capsule", {1, 2, 1}},
    {"cone", {1, 1, 1}}, {"torus", {1, 0.3f, 1}}, {"quad", {1, 1, 0}},
};

TEST(MeshTest, PrimitivesHaveTheirShapeAndFaceOutwards) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    std::shared_ptr<Mesh> m = Primitives::Find(s.name);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name, s.name);
    ExpectVec(m->bounds().center, {0, 0, 0});
    ExpectVec(m->bounds().size(), s.size, 1e-3f);
    // The sizes are asserted because the loops below index normals with vertex indices.
    ASSERT_EQ(m->normals().size(), m->vertices().size());
    ASSERT_EQ(m->uv().size(), m->vertices().size());
    ASSERT_GT(m->triangleCount(), 0);
    for (Vec3 n : m->normals())
      EXPECT_NEAR(Length(n), 1.0f, kTol);
    const auto& v = m->vertices();
    const auto& n = m->normals();
    const auto& t = m->triangles();
    // Counts failed checks, not triangles: one triangle can add two, by facing against its normals
    // and by facing the inside.
    int inward = 0;
    for (size_t i = 0; i < t.size(); i += 3) {
      // The winding order decides the direction of this cross product, so comparing it with the
      // sum of the three vertex normals shows whether winding and normals agree.
      const Vec3 face = Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      if (Dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) <= 0.0f) ++inward;
      // Closed shapes: the face points away from the centre (the torus from its ring).
      const Vec3 c = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
      Vec3 from = c;
      // A torus surrounds a hole, so the inner side faces the centre. Outward is measured from the
      // nearest point of the ring, of radius 0.35; with a tube of 0.15 that gives the width 2 *
      // (0.35 + 0.15) = 1 and the height 0.3.
      if (s.name == "torus") from = c - Normalized(Vec3{c.x, 0, c.z}) * 0.35f;
      // The quad lies in the plane z = 0 through the centre, so this product would be 0 and would
      // wrongly count as inward.
      if (s.name != "quad" && Dot(face, from) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0);
  }
}

TEST(MeshTest, EveryPrimitiveHasItsOwnTextureCoordinateForEachPoint) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    std::shared_ptr<Mesh> m = Primitives::Find(s.name);
    const auto& uv = m->uv();
    const auto& t = m->triangles();
    for (Vec2 c : uv) {
      EXPECT_GE(std::min(c.x, c.y), 0.0f);
      EXPECT_LE(std::max(c.x, c.y), 1.0f);
    }
    const size_t count = t.size() / 3;
    std::vector<std::array<Vec2, 3>> tri(count);
    for (size_t i = 0; i < count; ++i) {
      for (int k = 0; k < 3; ++k)
        tri[i][static_cast<size_t>(k)] = uv[t[3 * i + static_cast<size_t>(k)]];
      // Checked apart from the overlaps, since a triangle squeezed to a line in texture space
      // covers no area for another one to share.
      EXPECT_GT(std::fabs(Cross2(tri[i][1] - tri[i][0], tri[i][2] - tri[i][0])), 1e-9f)
          << "triangle " << i << " has no area in texture space";
    }
    int overlaps = 0;
    // Starting j at i + 1 visits each pair once and never compares a triangle with itself.
    for (size_t i = 0; i < count; ++i)
      for (size_t j = i + 1; j < count; ++j)
        if (Overlap(tri[i].data(), tri[j].data())) ++overlaps;
    EXPECT_EQ(overlaps, 0);
  }
}

TEST(MeshTest, QuadFacesACameraAtMinusZAndReadsUpright) {
  std::shared_ptr<Mesh> q = Primitives::Quad();
  const auto& v = q->vertices();
  // For example, the corner (-0.5, -0.5) has uv (0, 0) and (0.5, 0.5) has (1, 1).
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_EQ(q->normals()[i], vec3::back);
    // Seen from -z looking along +z, x is to the right and y up: uv = (x, y) + 0.5.
    EXPECT_NEAR(q->uv()[i].x, v[i].x + 0.5f, kTol);
    EXPECT_NEAR(q->uv()[i].y, v[i].y + 0.5f, kTol);
    EXPECT_EQ(v[i].z, 0.0f);
  }
  const auto& t = q->triangles();
  // The winding has to agree with the normals: a negative z points at the camera.
  for (size_t i = 0; i < t.size(); i += 3)
    EXPECT_LT(Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).z, 0.0f);
}

TEST(MeshTest, PrimitivesByNameAreSharedInstances) {
  // Lookup ignores case, takes "cube" as another name for the box, and returns null for an unknown
  // name.
  EXPECT_EQ(Primitives::Find("sphere"), Primitives::Sphere());
  EXPECT_EQ(Primitives::Find("Sphere"), Primitives::Sphere());
  EXPECT_EQ(Primitives::Find("CUBE"), Primitives::Box());
  EXPECT_EQ(Primitives::Find("torus"), Primitives::Torus());
  EXPECT_EQ(Primitives::Find("teapot"), nullptr);
  EXPECT_NE(Primitives::MakeSphere(), Primitives::Sphere()) << "builders make fresh meshes";
  // With 100 steps around and 51 from pole to pole, the two end bands have one triangle per step
  // and the others two: 2 * 100 * (51 - 1) = 10000.
  EXPECT_EQ(Primitives::MakeSphere(100, 51)->triangleCount(), 10000);
}

TEST(MeshTest, EditingAMesh) {
  // Needs a fresh mesh: Primitives::Box() is shared, and editing it would change it for other
  // tests in the process.
  std::shared_ptr<Mesh> m = Primitives::MakeBox();
  const std::vector<Vec3> faceNormals = m->normals();
  uint64_t version = m->version();

  std::vector<Vec3> v = m->vertices();
  // Doubles the size, then moves up by 1, so y runs from 0 to 2. Uniform scaling leaves the face
  // directions alone, which is why the old normals can be expected again later.
  for (Vec3& p : v)
    p = p * 2.0f + Vec3{0, 1, 0};
  m->SetVertices(v);
  EXPECT_GT(m->version(), version);
  version = m->version();
  ExpectVec(m->bounds().center, {0, 1, 0});
  ExpectVec(m->bounds().size(), {2, 2, 2});

  // Overwrites the normals with wrong ones, so the comparison below passes only if they are really
  // recalculated.
  m->SetNormals(std::vector<Vec3>(v.size(), vec3::up));
  m->RecalculateNormals();
  EXPECT_EQ(m->normals(), faceNormals) << "faces do not share vertices, so normals stay split";
  EXPECT_GT(m->version(), version);
  version = m->version();

  const std::vector<uint32_t> before = m->triangles();
  LogCapture log;
  // Index 99 is beyond the box's vertices and two indices do not make a whole triangle. A refused
  // list leaves the old triangles and the version untouched and logs one error.
  EXPECT_FALSE(m->SetTriangles({0, 1, 99}));
  EXPECT_FALSE(m->SetTriangles({0, 1}));
  EXPECT_EQ(m->triangles(), before);
  EXPECT_EQ(m->version(), version);
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
  EXPECT_TRUE(m->SetTriangles({0, 1, 2}));
  EXPECT_EQ(m->triangleCount(), 1);
}

TEST(MeshTest, MeshFieldsInSceneData) {
  struct Case {
    Json in;
    std::shared_ptr<Mesh> expected;
    Json saved;
  };
  // A bare name is accepted on loading but is written back in the object form.
  const Case cases[] = {
      {Json("sphere"), Primitives::Sphere(), Json::parse(R"({"primitive": "sphere"})")},
      {Json::parse(R"({"primitive": "capsule"})"), Primitives::Capsule(),
       Json::parse(R"({"primitive": "capsule"})")},
      {Json(nullptr), nullptr, Json(nullptr)},
  };
  NoIdsSaveContext save;
  for (const Case& c : cases) {
    LoadContext ctx("level.json");
    // Starts from a mesh that none of the cases expect, so the null case shows that loading clears
    // the field and does not just leave it alone.
    std::shared_ptr<Mesh> m = Primitives::Box();
    ASSERT_TRUE(FieldKind<std::shared_ptr<Mesh>>::Load(c.in, m, ctx, "/objects/0/mesh"));
    EXPECT_EQ(m, c.expected);
    EXPECT_EQ(FieldToJson<std::shared_ptr<Mesh>>(m, save), c.saved);
  }

  // An unknown name, a value of the wrong type, and a "primitive" that is not a string; each error
  // has to name both the file and the field.
  const Json bad[] = {Json("teapot"), Json(3), Json::parse(R"({"primitive": 1})")};
  for (const Json& j : bad) {
    LoadContext ctx("level.json");
    std::shared_ptr<Mesh> m;
    EXPECT_FALSE(FieldKind<std::shared_ptr<Mesh>>::Load(j, m, ctx, "/objects/0/mesh"));
    EXPECT_NE(ctx.error().find("level.json"), std::string::npos) << ctx.error();
    EXPECT_NE(ctx.error().find("/objects/0/mesh"), std::string::npos) << ctx.error();
  }
  // A mesh made in code has no name in scene data.
  EXPECT_EQ(FieldToJson<std::shared_ptr<Mesh>>(Primitives::MakeBox(), save), Json(nullptr));
}

}  // namespace
}  // namespace tf
