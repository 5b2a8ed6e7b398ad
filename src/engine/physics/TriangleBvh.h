#pragma once
// TriangleBvh: a bounding-volume hierarchy over a triangle list, for ray casts and closest-point
// queries against meshes. Built with binned surface-area heuristic splits; nodes are stored
// flat (the two children of a node sit next to each other) and triangles are kept in leaf order
// as a vertex plus two edges, ready for the Möller–Trumbore test.
#include <cstdint>
#include <vector>

#include "core/Geometry.h"
#include "core/Vec.h"

namespace tf {

class TriangleBvh {
 public:
  struct Hit {
    float distance = 0;  // along the (not necessarily unit) direction: origin + dir * distance
    float u = 0, v = 0;  // barycentric weights of the triangle's second and third vertex
    int triangle = -1;   // index into the mesh's triangle list (indices / 3)
  };

  // Which faces a ray may hit; front faces are those whose Cross(b - a, c - a) faces the ray.
  enum class Faces { Front, Back, Both };

  void Build(const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices);
  void Clear();
  bool empty() const { return tris_.empty(); }
  int nodeCount() const { return tris_.empty() ? 0 : 1 + 2 * static_cast<int>(pairs_.size()); }
  int triangleCount() const { return static_cast<int>(tris_.size()); }
  Bounds bounds() const;

  // The nearest hit with distance in (0, maxDistance].
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, Faces faces, Hit& hit) const;
  // The point on the triangles nearest to p (p itself when there are none).
  Vec3 ClosestPoint(Vec3 p, int* triangle = nullptr) const;
  // Whether p is inside the closed surface, by the parity of crossings along a ray.
  bool Contains(Vec3 p) const;

 private:
  struct Node {
    Vec3 lo;
    uint32_t first;  // leaf: first triangle; interior: index of its children's pair
    Vec3 hi;
    uint32_t count;  // triangles in a leaf; 0 for an interior node
  };
  struct alignas(64) NodePair {
    Node child[2];
  };
  struct Tri {
    Vec3 v0, e1, e2;
  };

  Node root_{};
  std::vector<NodePair> pairs_;
  std::vector<Tri> tris_;
  std::vector<uint32_t> ids_;  // mesh triangle index of each entry of tris_
};

}  // namespace tf
