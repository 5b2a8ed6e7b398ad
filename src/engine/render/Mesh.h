#pragma once
// Mesh: triangle geometry shared by renderers and mesh colliders.
//
// Positions, normals and the first texture-coordinate set are per vertex; `triangles` holds
// three vertex indices per triangle. Triangles wind so that Cross(b - a, c - a) points out of
// the surface (clockwise seen from outside in this left-handed space).
//
// Every change through the setters bumps version(), which is unique across all meshes, so
// anything derived from a mesh (a GPU buffer, a collider's hierarchy) can tell when to rebuild.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Vec.h"

namespace tf {

class Mesh {
 public:
  Mesh();
  explicit Mesh(std::string meshName);

  std::string name;
  // The asset file the mesh was read from (relative to the assets folder); empty for meshes
  // made in code. Scene data saves a mesh field as this path.
  std::string sourcePath;

  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  const std::vector<Vec2>& uv() const { return uv_; }
  const std::vector<uint32_t>& triangles() const { return triangles_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

  // Setting positions keeps the other arrays as they are; callers set them all, then the
  // triangles. Bounds follow the positions at once.
  void SetVertices(std::vector<Vec3> positions);
  void SetNormals(std::vector<Vec3> normals);
  void SetUV(std::vector<Vec2> uv);
  // Refused (logged, no change) when the count is not a multiple of 3 or an index is out of
  // range of the current vertices.
  bool SetTriangles(std::vector<uint32_t> indices);
  void Clear();

  // Axis-aligned box of the positions in the mesh's own space.
  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();
  // Area-weighted average of the face normals around each vertex (vertices are not welded,
  // so seams keep their split normals).
  void RecalculateNormals();

  uint64_t version() const { return version_; }

  // What a layer above builds from the mesh and every user of the mesh shares (the physics
  // layer's triangle hierarchy, the one user): kept with the mesh and given back only while the
  // mesh is at the version it was made from.
  std::shared_ptr<const void> derived() const {
    return derivedVersion_ == version_ ? derived_ : nullptr;
  }
  void SetDerived(std::shared_ptr<const void> data) const {
    derived_ = std::move(data);
    derivedVersion_ = version_;
  }

 private:
  void Touch();

  std::vector<Vec3> vertices_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uv_;
  std::vector<uint32_t> triangles_;
  Bounds bounds_;
  uint64_t version_ = 0;
  mutable std::shared_ptr<const void> derived_;
  mutable uint64_t derivedVersion_ = 0;
};

}  // namespace tf
