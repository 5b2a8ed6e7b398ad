#include "assembly/LayoutCheck.h"

#include <algorithm>
#include <cstdint>

#include "assembly/ToyPartsAssembly.h"

namespace tf {

namespace {

struct Layout {
  Layout(const ToyPartsAssembly& d, const std::vector<std::string>& n)
      : data(d), names(n), parents(d.parts.size()) {
    // Every child list once, so finding what a part attaches onto is a look-up.
    for (size_t q = 0; q < size(); ++q) {
      for (int32_t c : data.parts[q].childsId) {
        if (!Valid(c)) continue;
        std::vector<size_t>& of = parents[static_cast<size_t>(c)];
        if (of.empty() || of.back() != q) of.push_back(q);
      }
    }
  }
  const ToyPartsAssembly& data;
  const std::vector<std::string>& names;
  std::vector<std::vector<size_t>> parents;  // by part: the parts whose child lists hold it

  size_t size() const { return data.parts.size(); }
  bool Valid(int32_t i) const { return i >= 0 && static_cast<size_t>(i) < size(); }
  std::string Name(size_t i) const {
    if (i < names.size() && !names[i].empty()) return "\"" + names[i] + "\"";
    return "parts[" + std::to_string(i) + "]";
  }
  // The parts whose child lists hold i, ascending: what the stage attaches i onto.
  const std::vector<size_t>& ParentsOf(size_t i) const { return parents[i]; }
};

// The parts joined to the root by some chain of child lists.
std::vector<bool> JoinedToRoot(const Layout& l, size_t root) {
  std::vector<bool> joined(l.size(), false);
  std::vector<size_t> todo{root};
  joined[root] = true;
  while (!todo.empty()) {
    const size_t q = todo.back();
    todo.pop_back();
    for (int32_t c : l.data.parts[q].childsId) {
      // Parts are marked when queued, so shared children and cycles are visited once and the walk
      // ends. Child indices that name no part are skipped.
      if (!l.Valid(c) || joined[static_cast<size_t>(c)]) continue;
      joined[static_cast<size_t>(c)] = true;
      todo.push_back(static_cast<size_t>(c));
    }
  }
  return joined;
}

// What the order holds that it should not, and the parts it leaves out.
void CheckOrder(const Layout& l, size_t root, std::vector<std::string>& out) {
  std::vector<int> seen(l.size(), 0);
  std::vector<std::string> wrong;
  for (int32_t i : l.data.order) {
    if (!l.Valid(i)) {
      wrong.push_back(std::to_string(i) + " (no such part)");
    } else if (static_cast<size_t>(i) == root) {
      wrong.push_back(l.Name(root) + " (the root is never offered)");
    } else if (seen[static_cast<size_t>(i)]++ == 1) {
      wrong.push_back(l.Name(static_cast<size_t>(i)) + " (listed twice)");
    }
  }
  // The first few parts left out by name, the rest as a count, so the line stays readable.
  constexpr size_t kNamed = 10;
  std::string missing;
  size_t left = 0;
  for (size_t i = 0; i < l.size(); ++i) {
    if (i == root || seen[i] > 0) continue;
    if (left++ < kNamed) missing += (missing.empty() ? "" : ", ") + l.Name(i);
  }
  if (left > kNamed) missing += " and " + std::to_string(left - kNamed) + " more";
  if (!missing.empty()) out.push_back("the order never offers " + missing);
  for (const std::string& w : wrong)
    out.push_back("the order lists " + w);
}

}  // namespace

std::vector<std::string> LayoutFinishProblems(const ToyPartsAssembly& layout,
                                              const std::vector<std::string>& names,
                                              int groupSize) {
  std::vector<std::string> out;
  const Layout l(layout, names);
  if (l.size() < 2) {
    out.push_back("a layout needs at least two parts (the stand and one to offer), this one has " +
                  std::to_string(l.size()));
    return out;
  }
  if (!l.Valid(layout.rootIdx)) {
    out.push_back("the root index " + std::to_string(layout.rootIdx) + " is no part");
    return out;
  }
  const auto root = static_cast<size_t>(layout.rootIdx);
  CheckOrder(l, root, out);

  // The slots the stage fills: the first n - 1 entries of the order, groupSize to a group.
  const size_t slots = std::min(layout.order.size(), l.size() - 1);
  const auto size = static_cast<size_t>(std::max(groupSize, 1));
  std::vector<int> groupOf(l.size(), -1);  // -1: the stand, or never offered
  for (size_t k = 0; k < slots; ++k) {
    const int32_t i = layout.order[k];
    if (l.Valid(i) && static_cast<size_t>(i) != root && groupOf[static_cast<size_t>(i)] < 0)
      groupOf[static_cast<size_t>(i)] = static_cast<int>(k / size);
  }

  // Plays the groups in turn: within the group on display a part is attached as soon as one
  // of its parents is in place. A part left over would keep its group on display for ever.
  const std::vector<bool> joined = JoinedToRoot(l, root);
  std::vector<bool> attached(l.size(), false);
  attached[root] = true;
  for (size_t start = 0; start < slots; start += size) {
    const size_t end = std::min(start + size, slots);
    for (bool progress = true; progress;) {
      progress = false;
      for (size_t k = start; k < end; ++k) {
        const int32_t i = layout.order[k];
        if (!l.Valid(i) || attached[static_cast<size_t>(i)]) continue;
        for (size_t q : l.ParentsOf(static_cast<size_t>(i))) {
          if (!attached[q]) continue;
          attached[static_cast<size_t>(i)] = progress = true;
          break;
        }
      }
    }
    for (size_t k = start; k < end; ++k) {
      const int32_t i = layout.order[k];
      if (!l.Valid(i) || attached[static_cast<size_t>(i)]) continue;
      const auto p = static_cast<size_t>(i);
      const std::vector<size_t>& parents = l.ParentsOf(p);
      if (parents.empty()) {
        out.push_back(l.Name(p) + " has no parents: only the root " + l.Name(root) +
                      " may have none, so it can never be attached");
      } else if (!joined[p]) {
        out.push_back(l.Name(p) + " is joined to the root " + l.Name(root) +
                      " by no chain of parents, so it can never be attached");
      } else {
        std::string where;
        for (size_t q : parents) {
          where += (where.empty() ? "" : ", ") + l.Name(q) +
                   (groupOf[q] < 0 ? std::string(" (not offered)")
                                   : " (group " + std::to_string(groupOf[q]) + ")");
        }
        out.push_back(l.Name(p) + " in group " + std::to_string(groupOf[p]) +
                      " can never be attached: none of its parents " + where +
                      " is in place while its group is on display (groups of " +
                      std::to_string(size) + ")");
      }
    }
  }
  return out;
}

}  // namespace tf
