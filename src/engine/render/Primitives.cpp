// Sections: mesh builder; box and quad; surfaces of revolution (sphere, capsule, cylinder,
// cone); torus; shared instances and lookup by name.
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>

namespace tf {

namespace {

// --- Mesh builder ---

// Collects vertices and triangles; every triangle is wound so its face normal agrees with its
// vertices' normals, and zero-area triangles (at poles and apexes) are dropped.
struct Builder {
  std::vector<Vec3> pos, nrm;
  std::vector<Vec2> uv;
  std::vector<uint32_t> tri;

  uint32_t Vertex(Vec3 p, Vec3 n, Vec2 t) {
    pos.push_back(p);
    nrm.push_back(n);
    uv.push_back(t);
    return static_cast<uint32_t>(pos.size() - 1);
  }

  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const Vec3 face = Cross(pos[b] - pos[a], pos[c] - pos[a]);
    if (SqrLength(face) < 1e-14f) return;
    if (Dot(face, nrm[a] + nrm[b] + nrm[c]) < 0.0f) std::swap(b, c);
    tri.insert(tri.end(), {a, b, c});
  }

  // A (cols + 1) x (rows + 1) vertex grid from f(s, t) with s, t in [0, 1], two triangles
  // per cell.
  using Sample = std::function<void(float s, float t, Vec3& p, Vec3& n, Vec2& uv)>;
  void Grid(int cols, int rows, const Sample& f) {
    const auto first = static_cast<uint32_t>(pos.size());
    for (int j = 0; j <= rows; ++j) {
      for (int i = 0; i <= cols; ++i) {
        Vec3 p, n;
        Vec2 t;
        f(static_cast<float>(i) / static_cast<float>(cols),
          static_cast<float>(j) / static_cast<float>(rows), p, n, t);
        Vertex(p, n, t);
      }
    }
    const auto stride = static_cast<uint32_t>(cols + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(rows); ++j) {
      for (uint32_t i = 0; i < static_cast<uint32_t>(cols); ++i) {
        const uint32_t a = first + j * stride + i, b = a + 1, c = a + stride, d = c + 1;
        Triangle(a, c, d);
        Triangle(a, d, b);
      }
    }
  }

  // A flat disc at height y facing `normalY` (+1 or -1), drawn in the uv circle around
  // uvCentre with radius uvRadius.
  void Disc(int segments, float y, float radius, float normalY, Vec2 uvCentre, float uvRadius) {
    const Vec3 n{0.0f, normalY, 0.0f};
    const uint32_t centre = Vertex({0.0f, y, 0.0f}, n, uvCentre);
    const auto first = static_cast<uint32_t>(pos.size());
    for (int i = 0; i <= segments; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      Vertex({radius * std::sin(a), y, -radius * std::cos(a)}, n,
             uvCentre + uvRadius * Vec2{std::sin(a), std::cos(a)});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i)
      Triangle(centre, first + i, first + i + 1);
  }

  std::shared_ptr<Mesh> Finish(std::string name) {
    auto m = std::make_shared<Mesh>(std::move(name));
    m->SetVertices(std::move(pos));
    m->SetNormals(std::move(nrm));
    m->SetUV(std::move(uv));
    m->SetTriangles(std::move(tri));
    return m;
  }
};

// A point at angle `s` (0..1) around y at ring radius r; s = 0 faces -z and increases towards
// +x, so textures read left to right seen from outside.
Vec3 AroundY(float s, float r, float y) {
  const float a = 2.0f * kPi * s;
  return {r * std::sin(a), y, -r * std::cos(a)};
}

// --- Box and quad ---

// One face: u and v are its right and up seen from outside; cell picks its atlas slot.
void BoxFace(Builder& b, Vec3 n, Vec3 u, Vec3 v, int cell) {
  const Vec2 lo{static_cast<float>(cell % 3) / 3.0f, static_cast<float>(cell / 3) / 2.0f};
  const Vec2 span{1.0f / 3.0f, 0.5f};
  const Vec3 c = n * 0.5f;
  const uint32_t p0 = b.Vertex(c - u * 0.5f - v * 0.5f, n, lo);
  const uint32_t p1 = b.Vertex(c - u * 0.5f + v * 0.5f, n, lo + Vec2{0.0f, span.y});
  const uint32_t p2 = b.Vertex(c + u * 0.5f + v * 0.5f, n, lo + span);
  const uint32_t p3 = b.Vertex(c + u * 0.5f - v * 0.5f, n, lo + Vec2{span.x, 0.0f});
  b.Triangle(p0, p1, p2);
  b.Triangle(p0, p2, p3);
}

}  // namespace

std::shared_ptr<Mesh> Primitives::MakeBox() {
  Builder b;
  BoxFace(b, vec3::right, vec3::forward, vec3::up, 0);
  BoxFace(b, vec3::left, vec3::back, vec3::up, 1);
  BoxFace(b, vec3::up, vec3::right, vec3::forward, 2);
  BoxFace(b, vec3::down, vec3::right, vec3::back, 3);
  BoxFace(b, vec3::forward, vec3::left, vec3::up, 4);
  BoxFace(b, vec3::back, vec3::right, vec3::up, 5);
  return b.Finish("box");
}

std::shared_ptr<Mesh> Primitives::MakeQuad() {
  Builder b;
  const Vec3 n = vec3::back;
  const uint32_t p0 = b.Vertex({-0.5f, -0.5f, 0.0f}, n, {0.0f, 0.0f});
  const uint32_t p1 = b.Vertex({-0.5f, 0.5f, 0.0f}, n, {0.0f, 1.0f});
  const uint32_t p2 = b.Vertex({0.5f, 0.5f, 0.0f}, n, {1.0f, 1.0f});
  const uint32_t p3 = b.Vertex({0.5f, -0.5f, 0.0f}, n, {1.0f, 0.0f});
  b.Triangle(p0, p1, p2);
  b.Triangle(p0, p2, p3);
  return b.Finish("quad");
}

// --- Surfaces of revolution ---

std::shared_ptr<Mesh> Primitives::MakeSphere(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  Builder b;
  b.Grid(segments, rings, [](float s, float t, Vec3& p, Vec3& n, Vec2& uv) {
    const float lat = kPi * (t - 0.5f);  // -pi/2 at the bottom pole
    n = AroundY(s, std::cos(lat), std::sin(lat));
    p = n * 0.5f;
    uv = {s, t};
  });
  return b.Finish("sphere");
}

std::shared_ptr<Mesh> Primitives::MakeCapsule(int segments, int hemisphereRings) {
  segments = std::max(segments, 3);
  hemisphereRings = std::max(hemisphereRings, 1);
  constexpr float r = 0.5f, body = 1.0f;  // half-height of the straight part is 0.5
  // The profile from the bottom pole to the top one, with v proportional to its arc length.
  struct Ring {
    float radius, y, ny, v;
  };
  std::vector<Ring> profile;
  const float arc = 0.5f * kPi * r;
  const float total = 2.0f * arc + body;
  for (int end = 0; end < 2; ++end) {
    for (int j = 0; j <= hemisphereRings; ++j) {
      const float f = static_cast<float>(j) / static_cast<float>(hemisphereRings);
      const float a = 0.5f * kPi * (end == 0 ? f - 1.0f : f);  // -pi/2..0, then 0..pi/2
      const float along = end == 0 ? arc * f : arc + body + arc * f;
      profile.push_back({r * std::cos(a), (end == 0 ? -0.5f : 0.5f) + r * std::sin(a), std::sin(a),
                         along / total});
    }
  }
  Builder b;
  const int rows = static_cast<int>(profile.size()) - 1;
  b.Grid(segments, rows, [&](float s, float t, Vec3& p, Vec3& n, Vec2& uv) {
    const Ring& ring = profile[static_cast<size_t>(std::lround(t * static_cast<float>(rows)))];
    const float horizontal = std::sqrt(std::max(0.0f, 1.0f - ring.ny * ring.ny));
    p = AroundY(s, ring.radius, ring.y);
    n = AroundY(s, horizontal, ring.ny);
    uv = {s, ring.v};
  });
  return b.Finish("capsule");
}

std::shared_ptr<Mesh> Primitives::MakeCylinder(int segments) {
  segments = std::max(segments, 3);
  Builder b;
  b.Grid(segments, 1, [](float s, float t, Vec3& p, Vec3& n, Vec2& uv) {
    p = AroundY(s, 0.5f, -1.0f + 2.0f * t);
    n = AroundY(s, 1.0f, 0.0f);
    uv = {s, 0.5f + 0.5f * t};
  });
  b.Disc(segments, -1.0f, 0.5f, -1.0f, {0.25f, 0.25f}, 0.25f);
  b.Disc(segments, 1.0f, 0.5f, 1.0f, {0.75f, 0.25f}, 0.25f);
  return b.Finish("cylinder");
}

std::shared_ptr<Mesh> Primitives::MakeCone(int segments) {
  segments = std::max(segments, 3);
  constexpr float r = 0.5f, h = 1.0f;
  const float slant = std::sqrt(r * r + h * h);
  Builder b;
  b.Grid(segments, 1, [&](float s, float t, Vec3& p, Vec3& n, Vec2& uv) {
    p = AroundY(s, r * (1.0f - t), -0.5f + h * t);
    n = AroundY(s, h / slant, r / slant);
    uv = {s, 0.5f + 0.5f * t};
  });
  b.Disc(segments, -0.5f, r, -1.0f, {0.25f, 0.25f}, 0.25f);
  return b.Finish("cone");
}

// --- Torus ---

std::shared_ptr<Mesh> Primitives::MakeTorus(int segments, int tubeSegments) {
  segments = std::max(segments, 3);
  tubeSegments = std::max(tubeSegments, 3);
  constexpr float ring = 0.35f, tube = 0.15f;
  Builder b;
  b.Grid(segments, tubeSegments, [](float s, float t, Vec3& p, Vec3& n, Vec2& uv) {
    const float a = 2.0f * kPi * t;  // 0 on the outer equator, pi/2 on top
    n = AroundY(s, std::cos(a), std::sin(a));
    p = AroundY(s, ring, 0.0f) + n * tube;
    uv = {s, t};
  });
  return b.Finish("torus");
}

// --- Shared instances and lookup ---

std::shared_ptr<Mesh> Primitives::Box() {
  static const std::shared_ptr<Mesh> m = MakeBox();
  return m;
}
std::shared_ptr<Mesh> Primitives::Sphere() {
  static const std::shared_ptr<Mesh> m = MakeSphere();
  return m;
}
std::shared_ptr<Mesh> Primitives::Cylinder() {
  static const std::shared_ptr<Mesh> m = MakeCylinder();
  return m;
}
std::shared_ptr<Mesh> Primitives::Capsule() {
  static const std::shared_ptr<Mesh> m = MakeCapsule();
  return m;
}
std::shared_ptr<Mesh> Primitives::Cone() {
  static const std::shared_ptr<Mesh> m = MakeCone();
  return m;
}
std::shared_ptr<Mesh> Primitives::Torus() {
  static const std::shared_ptr<Mesh> m = MakeTorus();
  return m;
}
std::shared_ptr<Mesh> Primitives::Quad() {
  static const std::shared_ptr<Mesh> m = MakeQuad();
  return m;
}

std::shared_ptr<Mesh> Primitives::Find(std::string_view name) {
  std::string key(name);
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (key == "box" || key == "cube") return Box();
  if (key == "sphere") return Sphere();
  if (key == "cylinder") return Cylinder();
  if (key == "capsule") return Capsule();
  if (key == "cone") return Cone();
  if (key == "torus") return Torus();
  if (key == "quad") return Quad();
  return nullptr;
}

}  // namespace tf
