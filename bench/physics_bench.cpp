// Ray casts against a mesh collider of 10,000 triangles (a finely tessellated sphere), hits and
// misses apart, and building the collider's hierarchy over those triangles.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TriangleBvh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"

namespace tf {
namespace {

// 100 segments x 51 rings: exactly 10,000 triangles.
std::shared_ptr<Mesh> DenseSphere() {
  return Primitives::MakeSphere(100, 51);
}

// Rays from a ring of camera positions 3 units out, aimed at the sphere (hits) or past it
// (misses, though through its bounds' corner regions when possible).
std::vector<Ray> MakeRays(bool hit, int count) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> angle(0.0f, 2.0f * kPi);
  std::uniform_real_distribution<float> spread(-0.3f, 0.3f);
  std::vector<Ray> rays;
  for (int i = 0; i < count; ++i) {
    const float a = angle(rng);
    const Vec3 origin{3.0f * std::cos(a), spread(rng), 3.0f * std::sin(a)};
    Vec3 target{spread(rng), spread(rng), spread(rng)};
    if (!hit) {
      // Just outside the sphere but inside its bounding box: the hierarchy must reject it.
      const Vec3 side = Normalized(Cross(-origin, vec3::up));
      target = side * 0.49f + Vec3{0.0f, 0.49f, 0.0f};
    }
    rays.emplace_back(origin, target - origin);
  }
  return rays;
}

void RaycastMeshCollider(benchmark::State& state, bool hit) {
  Engine engine;
  SceneObject* o = engine.scene().CreateObject("sphere");
  o->AddComponent<MeshFilter>()->mesh = DenseSphere();
  auto* collider = o->AddComponent<MeshCollider>();
  const std::vector<Ray> rays = MakeRays(hit, 1024);
  RaycastHit h;
  collider->Raycast(rays[0], h, 100.0f);  // builds the hierarchy
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    hits += collider->Raycast(rays[i], h, 100.0f) ? 1 : 0;
    benchmark::DoNotOptimize(h);
    i = (i + 1) % rays.size();
  }
  state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_MeshColliderRaycastHit(benchmark::State& state) {
  RaycastMeshCollider(state, true);
}
void BM_MeshColliderRaycastMiss(benchmark::State& state) {
  RaycastMeshCollider(state, false);
}
BENCHMARK(BM_MeshColliderRaycastHit);
BENCHMARK(BM_MeshColliderRaycastMiss);

// The hierarchy alone, without the collider's transform and mesh lookup.
void BM_TriangleBvhRaycastHit(benchmark::State& state) {
  const std::shared_ptr<Mesh> mesh = DenseSphere();
  TriangleBvh bvh;
  bvh.Build(mesh->vertices(), mesh->triangles());
  const std::vector<Ray> rays = MakeRays(true, 1024);
  TriangleBvh::Hit h;
  size_t i = 0;
  for (auto _ : state) {
    const Ray& r = rays[i];
    benchmark::DoNotOptimize(
        bvh.Raycast(r.origin, r.direction, 100.0f, TriangleBvh::Faces::Front, h));
    i = (i + 1) % rays.size();
  }
}
BENCHMARK(BM_TriangleBvhRaycastHit);

void BM_BuildTriangleBvh10k(benchmark::State& state) {
  const std::shared_ptr<Mesh> mesh = DenseSphere();
  TriangleBvh bvh;
  for (auto _ : state) {
    bvh.Build(mesh->vertices(), mesh->triangles());
    benchmark::DoNotOptimize(bvh.nodeCount());
  }
  state.counters["nodes"] = bvh.nodeCount();
}
BENCHMARK(BM_BuildTriangleBvh10k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tf
