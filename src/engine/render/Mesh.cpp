/*
 * Holds a mesh's vertex arrays and triangle indices, and takes a new version number whenever their
 * content changes. Indices are checked against the positions present when SetTriangles runs, so
 * positions must go in first. RecalculateNormals reads both, so it comes last.
 */
#include "engine/render/Mesh.h"

#include "core/Log.h"

namespace tf {

namespace {
// Shared by all meshes and raised before use, so 0 is never handed out.
uint64_t gNextVersion = 0;
}  // namespace

Mesh::Mesh() {
  Touch();
}

Mesh::Mesh(std::string meshName) : name(std::move(meshName)) {
  Touch();
}

void Mesh::Touch() {
  version_ = ++gNextVersion;
}

void Mesh::SetVertices(std::vector<Vec3> positions) {
  vertices_ = std::move(positions);
  RecalculateBounds();
  Touch();
}

void Mesh::SetNormals(std::vector<Vec3> normals) {
  normals_ = std::move(normals);
  Touch();
}

void Mesh::SetUV(std::vector<Vec2> uv) {
  uv_ = std::move(uv);
  Touch();
}

bool Mesh::SetTriangles(std::vector<uint32_t> indices) {
  if (indices.size() % 3 != 0) {
    Log::Error("Mesh {0}: {1} triangle indices is not a multiple of 3", name, indices.size());
    return false;
  }
  for (uint32_t i : indices) {
    if (i >= vertices_.size()) {
      Log::Error("Mesh {0}: triangle index {1} out of range ({2} vertices)", name, i,
                 vertices_.size());
      return false;
    }
  }
  triangles_ = std::move(indices);
  Touch();
  return true;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  triangles_.clear();
  bounds_ = {};
  Touch();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from a real vertex keeps the origin out of the box: x values 3 and 5 give 3 to 5, not
  // 0 to 5.
  Vec3 lo = vertices_[0];
  Vec3 hi = vertices_[0];
  for (const Vec3& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> n(vertices_.size(), Vec3{0.0f});
  for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    // The cross product's length is twice the area, which weights each face.
    const Vec3 face = Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    // A right-angled face with legs of 2 adds a vector of length 4, one with legs of 1 adds length
    // 1, so the larger pulls four times as hard.
    n[a] += face;
    n[b] += face;
    n[c] += face;
  }
  for (Vec3& v : n)
    v = Normalized(v);
  normals_ = std::move(n);
  Touch();
}

}  // namespace tf
