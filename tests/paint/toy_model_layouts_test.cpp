// The toy models' texture layouts, which the paint buffer of each part is laid over: every
// model file reads, and each mesh's layout covers a good share of its buffer, without islands
// lying over each other and without stretching some faces far more than others (a brush
// stroke would come out thin on one face and fat on the next).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Model.h"

namespace tf {
namespace {

std::vector<std::filesystem::path> ModelFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(TF_ASSETS_DIR) / "models"))
    if (e.path().extension() == ".glb") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

float Area2(Vec2 a, Vec2 b, Vec2 c) {
  return 0.5f * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

struct Layout {
  float coverage = 0.0f;      // share of the square the islands cover
  float overlap = 0.0f;       // share of covered texels covered twice or more
  float evenlyScaled = 0.0f;  // share of the surface within 2x of the usual texel density
};

Layout Measure(const Mesh& mesh) {
  constexpr int kSide = 128;
  std::vector<int> hits(kSide * kSide, 0);
  const auto& uv = mesh.uv();
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  std::vector<std::pair<float, float>> density;  // uv area per surface area, surface area
  float surface = 0.0f;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vec2 a = uv[t[i]], b = uv[t[i + 1]], c = uv[t[i + 2]];
    const float area3 =
        0.5f * glm::length(glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]));
    if (area3 <= 1e-12f) continue;
    density.emplace_back(Area2(a, b, c) / area3, area3);
    surface += area3;
    // Texels whose centres the triangle covers.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}) * kSide)));
    const int x1 =
        std::min(kSide - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}) * kSide)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}) * kSide)));
    const int y1 =
        std::min(kSide - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}) * kSide)));
    auto edge = [](Vec2 p, Vec2 q, Vec2 r) {
      return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    const float whole = edge(a, b, c);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const Vec2 p{(x + 0.5f) / kSide, (y + 0.5f) / kSide};
        const float w0 = edge(b, c, p), w1 = edge(c, a, p), w2 = edge(a, b, p);
        const bool inside =
            whole > 0 ? (w0 >= 0 && w1 >= 0 && w2 >= 0) : (w0 <= 0 && w1 <= 0 && w2 <= 0);
        if (inside) ++hits[static_cast<size_t>(y * kSide + x)];
      }
    }
  }
  Layout out;
  int covered = 0, twice = 0;
  for (int h : hits) {
    covered += h > 0;
    twice += h > 1;
  }
  out.coverage = static_cast<float>(covered) / (kSide * kSide);
  out.overlap = covered ? static_cast<float>(twice) / covered : 1.0f;
  // The density at the surface's median, and the share of the surface near it.
  std::sort(density.begin(), density.end());
  float seen = 0.0f, median = 0.0f;
  for (const auto& [d, area] : density) {
    seen += area;
    if (seen >= surface / 2) {
      median = d;
      break;
    }
  }
  float even = 0.0f;
  for (const auto& [d, area] : density)
    if (d >= median / 2 && d <= median * 2) even += area;
  out.evenlyScaled = surface > 0 ? even / surface : 0.0f;
  return out;
}

TEST(ToyModelLayouts, EveryPartsLayoutUsesItsPaintBufferWithoutOverlapOrStretch) {
  const auto files = ModelFiles();
  ASSERT_GE(files.size(), 6u) << "at least six toys";
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto model = ReadGlbModel(bytes, "models/" + file.filename().string(), error);
    ASSERT_TRUE(model) << error;
    EXPECT_GE(model->meshes.size(), 5u) << file << ": a toy of five parts or more";
    for (const ModelMesh& part : model->meshes) {
      SCOPED_TRACE(file.filename().string() + "#" + part.name);
      for (Vec2 p : part.mesh->uv()) {
        ASSERT_TRUE(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1) << p.x << ", " << p.y;
      }
      const Layout layout = Measure(*part.mesh);
      EXPECT_GE(layout.coverage, 0.4f) << "the layout leaves most of the buffer unused";
      EXPECT_LE(layout.overlap, 0.02f) << "islands lie over each other";
      EXPECT_GE(layout.evenlyScaled, 0.9f) << "some faces are stretched far more than others";
    }
  }
}

}  // namespace
}  // namespace tf
