// The parts layout record: its description, and the authoring steps the editing tool runs on
// it (the build from the model template, the graph update, the check that it can be finished).
#include "assembly/ToyPartsAssembly.h"

#include <algorithm>

#include "assembly/LayoutCheck.h"
#include "core/Log.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/SceneObject.h"

namespace tf {

namespace {
// The editing tool lists this many problems of one layout, then how many more there are.
constexpr size_t kMaxLayoutWarnings = 20;
}  // namespace

void ToyPartsSet::Part::Describe(TypeBuilder<Part>& b) {
  b.Field("prefab", &Part::prefab)
      .Field("position", &Part::position)
      .Field("rotation", &Part::rotation)
      .Field("upInGroup", &Part::upInGroup)
      .Field("parents", &Part::parents)
      .Field("parentIds", &Part::parentIds)
      .Field("childsId", &Part::childsId)
      .Field("isValid", &Part::isValid);
}

void ToyPartsAssembly::Rec::Describe(TypeBuilder<Rec>& b) {
  b.Field("key", &Rec::key).Field("value", &Rec::value);
}

void ToyPartsAssembly::Describe(TypeBuilder<ToyPartsAssembly>& b) {
  b.Field("parts", &ToyPartsAssembly::parts)
      .Field("rootIdx", &ToyPartsAssembly::rootIdx)
      .Field("order", &ToyPartsAssembly::order)
      .Field("prefab", &ToyPartsAssembly::prefab)
      .Field("origin", &ToyPartsAssembly::origin)
      .Field("rotation", &ToyPartsAssembly::rotation)
      .Field("build", &ToyPartsAssembly::build)
      .Field("update", &ToyPartsAssembly::update)
      .Field("recs", &ToyPartsAssembly::recs);
}

void ToyPartsAssembly::OnValidate() {
  bool ok = true;
  if (build) {
    build = false;
    ok = BuildFromPrefab();
  }
  if (update) {
    update = false;
    ok = UpdateGraph() && ok;
  }
  // A step that stopped half-way leaves the graph inconsistent; its error says what to fix.
  if (!ok) return;
  // Each part's name is the key of the first entry that registers it.
  std::vector<std::string> names(parts.size());
  std::vector<bool> named(parts.size(), false);
  for (const Rec& r : recs) {
    if (r.value < 0 || static_cast<size_t>(r.value) >= parts.size()) continue;
    const auto i = static_cast<size_t>(r.value);
    if (named[i]) continue;
    named[i] = true;
    names[i] = r.key;
  }
  // A layout left unresolved can have a problem per part: the first few say what to fix.
  const std::vector<std::string> problems = LayoutFinishProblems(*this, names);
  for (size_t k = 0; k < problems.size() && k < kMaxLayoutWarnings; ++k)
    Log::Warning("The assembly stage can never finish this layout: {0}", problems[k]);
  if (problems.size() > kMaxLayoutWarnings) {
    Log::Warning("The assembly stage can never finish this layout: and {0} more problems",
                 problems.size() - kMaxLayoutWarnings);
  }
}

std::string ToyPartsAssembly::PartName(size_t i) const {
  for (const Rec& r : recs)
    if (r.value >= 0 && static_cast<size_t>(r.value) == i) return r.key;
  return {};
}

namespace {
// The entry of [first, last) named key, or null.
template <typename It>
auto FindRec(It first, It last, const std::string& key) -> decltype(&*first) {
  for (; first != last; ++first)
    if (first->key == key) return &*first;
  return nullptr;
}

// Virtual cameras on o and on those of its descendants that are active below o (the model
// template waits inactive, so activity is judged from the template's own flags).
int CountVirtualCameras(const SceneObject& o, bool isTop) {
  if (!isTop && !o.activeSelf()) return 0;
  int n = static_cast<int>(o.GetComponents<VirtualCamera>().size());
  for (const Transform* t : o.transform().children())
    n += CountVirtualCameras(t->object(), false);
  return n;
}
}  // namespace

bool ToyPartsAssembly::BuildFromPrefab() {
  const SceneObject* model = prefab.get();
  if (!model) {
    Log::Error("BuildFromPrefab: no model template (prefab) is set");
    return false;
  }
  // Camera children come after the part children and are left out.
  const std::vector<Transform*>& children = model->transform().children();
  const int cameras = CountVirtualCameras(*model, true);
  const int n = static_cast<int>(children.size()) - cameras;
  if (n < 0) {
    Log::Error(
        "BuildFromPrefab: the model template \"{0}\" has {1} children but {2} virtual "
        "cameras",
        model->name(), children.size(), cameras);
    return false;
  }
  recs.assign(static_cast<size_t>(n), Rec{});
  parts.assign(static_cast<size_t>(n), Part{});
  for (int i = 0; i < n; ++i) {
    const SceneObject& child = children[static_cast<size_t>(i)]->object();
    Part& p = parts[static_cast<size_t>(i)];
    p.prefab.root = Ref<SceneObject>::FromId(child.handle());
    p.position = child.transform().localPosition();
    p.rotation = child.transform().localRotation();
    p.isValid = true;
    recs[static_cast<size_t>(i)] = Rec{child.name(), i};
  }
  return true;
}

bool ToyPartsAssembly::UpdateGraph() {
  if (!partsReg) {
    for (size_t k = 0; k < recs.size(); ++k) {
      if (FindRec(recs.begin(), recs.begin() + static_cast<std::ptrdiff_t>(k), recs[k].key)) {
        Log::Error("UpdateGraph: the part name \"{0}\" is registered twice (recs entry {1})",
                   recs[k].key, k);
        return false;
      }
    }
    partsReg = recs;
  }
  const auto n = static_cast<int32_t>(parts.size());

  // Parent names to indices, each index once, in the order of the names.
  for (int32_t i = 0; i < n; ++i) {
    Part& p = parts[static_cast<size_t>(i)];
    std::vector<int32_t> ids;
    for (const std::string& name : p.parents) {
      const Rec* it = FindRec(partsReg->begin(), partsReg->end(), name);
      if (!it) {
        const std::string partName = PartName(static_cast<size_t>(i));
        Log::Error("UpdateGraph: parts[{0}]{1} names the parent \"{2}\", which is no part's name",
                   i, partName.empty() ? std::string() : " (\"" + partName + "\")", name);
        return false;
      }
      if (std::find(ids.begin(), ids.end(), it->value) == ids.end()) ids.push_back(it->value);
    }
    p.parentIds = std::move(ids);
  }

  // Child lists, ascending.
  for (Part& p : parts)
    p.childsId.clear();
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t parent : parts[static_cast<size_t>(i)].parentIds) {
      if (parent >= 0 && parent < n) parts[static_cast<size_t>(parent)].childsId.push_back(i);
    }
  }

  int32_t root = -1;
  for (int32_t i = 0; i < n && root < 0; ++i)
    if (parts[static_cast<size_t>(i)].parents.empty()) root = i;
  if (root < 0) {
    Log::Error("UpdateGraph: every part names a parent, so there is no root (stand)");
    return false;
  }
  rootIdx = root;

  // The index order, with a parent pulled forward to just after its first child.
  std::vector<int32_t> list;
  std::vector<bool> listed(static_cast<size_t>(n), false);
  auto add = [&list, &listed](int32_t i) {
    if (i >= 0 && static_cast<size_t>(i) < listed.size()) {
      if (listed[static_cast<size_t>(i)]) return;
      listed[static_cast<size_t>(i)] = true;
    } else if (std::find(list.begin(), list.end(), i) != list.end()) {
      return;  // a registered index past the parts: rare, and the layout check names it
    }
    list.push_back(i);
  };
  for (int32_t i = 0; i < n; ++i) {
    add(i);
    for (int32_t parent : parts[static_cast<size_t>(i)].parentIds)
      add(parent);
  }
  list.erase(std::remove(list.begin(), list.end(), rootIdx), list.end());
  order = std::move(list);
  return true;
}

}  // namespace tf
