// Sections: helpers (boxes, traversal stack, triangle tests); build (binned SAH); ray cast;
// closest point; containment.
#include "engine/physics/TriangleBvh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tf {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr size_t kBins = 12;
constexpr uint32_t kMaxLeaf = 8;  // a node this small may stay a leaf when splitting costs more

// --- Helpers ---

struct Box {
  Vec3 lo{kInf};
  Vec3 hi{-kInf};
  void Grow(Vec3 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  void Grow(const Box& b) {
    lo = glm::min(lo, b.lo);
    hi = glm::max(hi, b.hi);
  }
  float Area() const {
    const Vec3 e = hi - lo;
    return e.x < 0.0f ? 0.0f : e.x * e.y + e.y * e.z + e.z * e.x;
  }
};

// Below this depth nodes are halved instead of split by cost, so no tree is deeper than
// kSahDepth + 32 levels and a traversal stack of kStackSize entries always suffices.
constexpr uint32_t kSahDepth = 48;
constexpr size_t kStackSize = 2 * (kSahDepth + 34);

// Nodes still to visit (a plain array: the traversal is the hot loop of every mesh ray cast).
template <typename Entry>
struct VisitStack {
  void Push(Entry e) { items[size++] = e; }
  bool Pop(Entry& e) {
    if (size == 0) return false;
    e = items[--size];
    return true;
  }
  Entry items[kStackSize];
  size_t size = 0;
};

template <typename N>
struct Pending {
  const N* node;
  float distance;
};

Vec3 SafeInverse(Vec3 d) {
  Vec3 inv;
  for (int i = 0; i < 3; ++i)
    inv[i] = 1.0f / (std::fabs(d[i]) > 1e-20f ? d[i] : std::copysign(1e-20f, d[i]));
  return inv;
}
// How far outside a triangle, in its own coordinates, a hit still counts. A ray through the
// edge two triangles share computes a coordinate a rounding error below 0 on one and above 1
// on the other, so without slack it would pass between them (a ray through the middle of a
// symmetric part, which has an edge there, would miss the part). Ray casts only: counting
// crossings for containment must not count one crossing twice.
constexpr float kEdgeSlack = 1e-5f;
// The origin the slab tests use. Along an axis the ray runs parallel to, SafeInverse's huge
// inverse times a distance of exactly 0 gives 0, not infinity: an origin lying exactly on a
// box's face would cut the ray off there, and a ray along a mesh's plane of symmetry (where the
// hierarchy splits the mesh, and where a close-up camera looks) would miss the mesh. Moving
// that coordinate off by one unit in the last place keeps it off every face; the triangle
// tests still use the true origin.
Vec3 SlabOrigin(Vec3 o, Vec3 d) {
  for (int i = 0; i < 3; ++i)
    if (!(std::fabs(d[i]) > 1e-20f)) o[i] = std::nextafter(o[i], kInf);
  return o;
}

// Slab test: the entry distance of the ray into the box, or infinity when it misses it within
// (0, tMax].
template <typename N>
[[gnu::always_inline]] inline float EnterDistance(const N& n, Vec3 o, Vec3 inv, float tMax) {
  const float tx1 = (n.lo.x - o.x) * inv.x, tx2 = (n.hi.x - o.x) * inv.x;
  const float ty1 = (n.lo.y - o.y) * inv.y, ty2 = (n.hi.y - o.y) * inv.y;
  const float tz1 = (n.lo.z - o.z) * inv.z, tz2 = (n.hi.z - o.z) * inv.z;
  const float enter = std::max(std::max(std::min(tx1, tx2), std::min(ty1, ty2)),
                               std::max(std::min(tz1, tz2), 0.0f));
  const float exit = std::min(std::min(std::max(tx1, tx2), std::max(ty1, ty2)),
                              std::min(std::max(tz1, tz2), tMax));
  return enter <= exit ? enter : kInf;
}

float SqrDistanceToBox(Vec3 lo, Vec3 hi, Vec3 p) {
  const Vec3 d = glm::max(glm::max(lo - p, p - hi), Vec3{0.0f});
  return Dot(d, d);
}

// Closest point to p on triangle (a, a + ab, a + ac), by Voronoi regions.
Vec3 ClosestOnTriangle(Vec3 p, Vec3 a, Vec3 ab, Vec3 ac) {
  const Vec3 b = a + ab, c = a + ac;
  const Vec3 ap = p - a;
  const float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  const Vec3 bp = p - b;
  const float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  const Vec3 cp = p - c;
  const float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

// --- Build ---

void TriangleBvh::Clear() {
  root_ = {};
  pairs_.clear();
  tris_.clear();
  ids_.clear();
}

Bounds TriangleBvh::bounds() const {
  if (tris_.empty()) return {};
  return Bounds::FromMinMax(root_.lo, root_.hi);
}

void TriangleBvh::Build(const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices) {
  Clear();
  const auto n = static_cast<uint32_t>(indices.size() / 3);
  if (n == 0) return;

  // Working copies kept contiguous and partitioned in place, so every pass reads memory in order.
  struct Prim {
    Box box;
    Vec3 centre;
    uint32_t id;
  };
  std::vector<Prim> prims(n);
  Box rootBox, rootCentres;
  for (uint32_t i = 0; i < n; ++i) {
    Prim& p = prims[i];
    for (int k = 0; k < 3; ++k)
      p.box.Grow(positions[indices[3 * i + static_cast<uint32_t>(k)]]);
    p.centre = (p.box.lo + p.box.hi) * 0.5f;
    p.id = i;
    rootBox.Grow(p.box);
    rootCentres.Grow(p.centre);
  }

  // A node still to split, with the box of its triangles and of their centres.
  struct Task {
    Node* node;
    uint32_t depth;
    Box box, centres;
  };
  // A binary tree over n leaves has at most n - 1 pairs; reserving them keeps Task::node valid.
  pairs_.reserve(n);
  root_ = {rootBox.lo, 0, rootBox.hi, n};
  std::vector<Task> todo{{&root_, 0, rootBox, rootCentres}};

  struct Bin {
    Box box, centres;
    uint32_t count = 0;
  };
  while (!todo.empty()) {
    const Task task = todo.back();
    todo.pop_back();
    const uint32_t first = task.node->first, count = task.node->count;
    if (count <= 2) continue;

    // Bin the centres along the axis where they spread most (binning every axis costs three
    // times as much for little better trees).
    const Vec3 spread = task.centres.hi - task.centres.lo;
    const int axis =
        spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const float lo = task.centres.lo[axis];
    const float scale =
        spread[axis] > 0.0f ? static_cast<float>(kBins) * 0.9999f / spread[axis] : 0.0f;
    std::array<Bin, kBins> bins{};
    if (scale > 0.0f) {
      for (uint32_t k = first; k < first + count; ++k) {
        const Prim& p = prims[k];
        Bin& bin = bins[static_cast<size_t>((p.centre[axis] - lo) * scale)];
        bin.box.Grow(p.box);
        bin.centres.Grow(p.centre);
        ++bin.count;
      }
    }

    // Best plane by the surface-area heuristic: cost of a side = triangles x area.
    int bestPlane = -1;
    float bestCost = kInf;
    if (scale > 0.0f) {
      std::array<float, kBins> leftCost{};
      Box acc;
      uint32_t accCount = 0;
      for (size_t p = 1; p < kBins; ++p) {
        acc.Grow(bins[p - 1].box);
        accCount += bins[p - 1].count;
        leftCost[p] = static_cast<float>(accCount) * acc.Area();
      }
      acc = Box{};
      accCount = 0;
      for (size_t p = kBins - 1; p >= 1; --p) {
        acc.Grow(bins[p].box);
        accCount += bins[p].count;
        const float cost = leftCost[p] + static_cast<float>(accCount) * acc.Area();
        if (accCount > 0 && accCount < count && cost < bestCost) {
          bestCost = cost;
          bestPlane = static_cast<int>(p);
        }
      }
    }

    // Equal traversal and intersection costs: split only when it is cheaper than a leaf, and
    // always when the leaf would be large.
    const float leafCost = static_cast<float>(count) * task.box.Area();
    if (count <= kMaxLeaf && (bestPlane < 0 || task.box.Area() + bestCost >= leafCost)) continue;

    if (task.depth >= kSahDepth) bestPlane = -1;  // keep the depth bounded
    Task left{nullptr, task.depth + 1, {}, {}}, right{nullptr, task.depth + 1, {}, {}};
    uint32_t mid;
    if (bestPlane >= 0) {
      auto it =
          std::partition(prims.begin() + first, prims.begin() + first + count, [&](const Prim& p) {
            return static_cast<int>(static_cast<size_t>((p.centre[axis] - lo) * scale)) < bestPlane;
          });
      mid = static_cast<uint32_t>(it - prims.begin());
      for (size_t b = 0; b < kBins; ++b) {
        if (bins[b].count == 0) continue;
        Task& side = static_cast<int>(b) < bestPlane ? left : right;
        side.box.Grow(bins[b].box);
        side.centres.Grow(bins[b].centres);
      }
    } else {
      // No plane to use (every centre in one spot, or the node is deep): halve the list.
      mid = first + count / 2;
      for (uint32_t k = first; k < first + count; ++k) {
        Task& side = k < mid ? left : right;
        side.box.Grow(prims[k].box);
        side.centres.Grow(prims[k].centre);
      }
    }

    task.node->first = static_cast<uint32_t>(pairs_.size());
    task.node->count = 0;
    NodePair& pair = pairs_.emplace_back();
    pair.child[0] = {left.box.lo, first, left.box.hi, mid - first};
    pair.child[1] = {right.box.lo, mid, right.box.hi, first + count - mid};
    left.node = &pair.child[0];
    right.node = &pair.child[1];
    todo.push_back(right);
    todo.push_back(left);
  }

  tris_.resize(n);
  ids_.resize(n);
  for (uint32_t k = 0; k < n; ++k) {
    const uint32_t id = prims[k].id;
    const Vec3 a = positions[indices[3 * id]];
    tris_[k] = {a, positions[indices[3 * id + 1]] - a, positions[indices[3 * id + 2]] - a};
    ids_[k] = id;
  }
}

// --- Ray cast ---

bool TriangleBvh::Raycast(Vec3 o, Vec3 d, float maxDistance, Faces faces, Hit& hit) const {
  if (tris_.empty()) return false;
  const Vec3 inv = SafeInverse(d);
  const Vec3 so = SlabOrigin(o, d);
  float best = maxDistance;
  bool found = false;
  VisitStack<Pending<Node>> stack;
  Pending<Node> cur{&root_, EnterDistance(root_, so, inv, best)};
  if (cur.distance == kInf) return false;
  for (;;) {
    const Node& n = *cur.node;
    if (cur.distance <= best) {
      if (n.count > 0) {
        for (uint32_t k = n.first; k < n.first + n.count; ++k) {
          const Tri& t = tris_[k];
          const Vec3 pv = Cross(d, t.e2);
          const float det = Dot(t.e1, pv);
          // det > 0 when the ray meets the face from its front (outward) side.
          if (faces == Faces::Front  ? !(det > 0.0f)
              : faces == Faces::Back ? !(det < 0.0f)
                                     : det == 0.0f)
            continue;
          const float invDet = 1.0f / det;
          const Vec3 tv = o - t.v0;
          const float u = Dot(tv, pv) * invDet;
          if (u < -kEdgeSlack || u > 1.0f + kEdgeSlack) continue;
          const Vec3 qv = Cross(tv, t.e1);
          const float v = Dot(d, qv) * invDet;
          if (v < -kEdgeSlack || u + v > 1.0f + kEdgeSlack) continue;
          const float dist = Dot(t.e2, qv) * invDet;
          if (dist > 0.0f && dist <= best) {
            best = dist;
            hit = {dist, u, v, static_cast<int>(ids_[k])};
            found = true;
          }
        }
      } else {
        const NodePair& pair = pairs_[n.first];
        Pending<Node> a{&pair.child[0], EnterDistance(pair.child[0], so, inv, best)};
        Pending<Node> b{&pair.child[1], EnterDistance(pair.child[1], so, inv, best)};
        if (a.distance > b.distance) std::swap(a, b);
        if (a.distance != kInf) {
          if (b.distance != kInf) stack.Push(b);
          cur = a;
          continue;
        }
      }
    }
    if (!stack.Pop(cur)) break;
  }
  return found;
}

// --- Closest point ---

Vec3 TriangleBvh::ClosestPoint(Vec3 p, int* triangle) const {
  if (tris_.empty()) return p;
  float best = kInf;
  Vec3 bestPoint = p;
  int bestTri = -1;
  VisitStack<Pending<Node>> stack;
  Pending<Node> cur{&root_, SqrDistanceToBox(root_.lo, root_.hi, p)};
  for (;;) {
    const Node& n = *cur.node;
    if (cur.distance < best) {
      if (n.count > 0) {
        for (uint32_t k = n.first; k < n.first + n.count; ++k) {
          const Tri& t = tris_[k];
          const Vec3 q = ClosestOnTriangle(p, t.v0, t.e1, t.e2);
          const float d = SqrLength(q - p);
          if (d < best) best = d, bestPoint = q, bestTri = static_cast<int>(ids_[k]);
        }
      } else {
        const NodePair& pair = pairs_[n.first];
        const Node& l = pair.child[0];
        const Node& r = pair.child[1];
        Pending<Node> a{&l, SqrDistanceToBox(l.lo, l.hi, p)};
        Pending<Node> b{&r, SqrDistanceToBox(r.lo, r.hi, p)};
        if (a.distance > b.distance) std::swap(a, b);
        stack.Push(b);
        cur = a;
        continue;
      }
    }
    if (!stack.Pop(cur)) break;
  }
  if (triangle) *triangle = bestTri;
  return bestPoint;
}

// --- Containment ---

bool TriangleBvh::Contains(Vec3 p) const {
  if (tris_.empty()) return false;
  // An oblique direction, so the ray rarely runs exactly along an edge of a regular mesh.
  const Vec3 d = Normalized(Vec3{0.5773f, 0.5779f, 0.5769f});
  const Vec3 inv = SafeInverse(d);
  int crossings = 0;
  VisitStack<const Node*> stack;
  stack.Push(&root_);
  const Node* next = nullptr;
  while (stack.Pop(next)) {
    const Node& n = *next;
    if (EnterDistance(n, p, inv, kInf) == kInf) continue;
    if (n.count == 0) {
      stack.Push(&pairs_[n.first].child[0]);
      stack.Push(&pairs_[n.first].child[1]);
      continue;
    }
    for (uint32_t k = n.first; k < n.first + n.count; ++k) {
      const Tri& t = tris_[k];
      const Vec3 pv = Cross(d, t.e2);
      const float det = Dot(t.e1, pv);
      if (det == 0.0f) continue;
      const float invDet = 1.0f / det;
      const Vec3 tv = p - t.v0;
      const float u = Dot(tv, pv) * invDet;
      if (u < 0.0f || u > 1.0f) continue;
      const Vec3 qv = Cross(tv, t.e1);
      const float v = Dot(d, qv) * invDet;
      if (v < 0.0f || u + v > 1.0f) continue;
      if (Dot(t.e2, qv) * invDet > 0.0f) ++crossings;
    }
  }
  return crossings % 2 == 1;
}

}  // namespace tf
