/*
 * Runs the stage in which a toy is built from parts offered in groups. OnEnable checks the layout,
 * computes the slots, instantiates the parts under inactive group roots and puts the stand in a
 * drop zone. The zone's onMouseUp leads to HandleDrop, which takes only parts in opened_, opens
 * their children and starts AttachAnimation. That routine counts remainInGroup down as parts
 * settle and, at zero, calls NextGroup or, after the last group, CompleteStage. Part ids are
 * indices into the layout's parts.
 */
#include "assembly/AssemblyManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Format.h"
#include "core/Log.h"
#include "engine/audio/Audio.h"
#include "engine/data/TypeBuilder.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace tf {

// One slot shared by all managers; HandleDrop reads it and empties it after judging the drop.
Ref<ToyPart> AssemblyManager::droppedPart;

namespace {
constexpr float kSlotRadius = 0.95f;  // slots 1.. sit on this circle around the group root
constexpr int32_t kMaxGroupSize = 1000;

// How a layout is named in the log: its file, or a plain word for one made in code.
std::string LayoutName(const ToyPartsAssembly* layout) {
  const std::string path = layout ? RecordPathOf(layout) : std::string();
  return path.empty() ? std::string("(made in code)") : path;
}
}  // namespace

// --- Nested records ---

void AssemblyManager::Orientation::Describe(TypeBuilder<Orientation>& b) {
  b.Field("pos", &Orientation::pos).Field("rot", &Orientation::rot);
}

AssemblyManager::PartsGroup::PartsGroup(int32_t slots)
    : orientations(static_cast<size_t>(slots > 0 ? slots : 0)), isValid_(true) {}

void AssemblyManager::PartsGroup::Describe(TypeBuilder<PartsGroup>& b) {
  b.Field("orientations", &PartsGroup::orientations).Field("isValid", &PartsGroup::isValid_);
}

void AssemblyManager::Describe(TypeBuilder<AssemblyManager>& b) {
  b.Field("assemblyData", &AssemblyManager::assemblyData)
      .Field("assemblyVFX", &AssemblyManager::assemblyVFX)
      .Field("material", &AssemblyManager::material)
      .Field("groupsPos", &AssemblyManager::groupsPos)
      .Field("groupRot", &AssemblyManager::groupRot)
      .Field("groupSize", &AssemblyManager::groupSize)
      .Range(2, kMaxGroupSize)
      .Field("groupIdx", &AssemblyManager::groupIdx)
      .Field("test", &AssemblyManager::test)
      .Field("groups", &AssemblyManager::groups)
      .Field("activeGroup", &AssemblyManager::activeGroup)
      .Field("remainInGroup", &AssemblyManager::remainInGroup)
      .Field("onComplete", &AssemblyManager::onComplete);
}

// --- Set-up ---

std::string AssemblyManager::LayoutProblem() const {
  // Returns the first problem found, or an empty string. WarnUnreachable and OnEnable index parts
  // and order without checks of their own, so they may run only after this has found nothing.
  const ToyPartsAssembly* layout = assemblyData.get();
  if (!layout) return "no parts layout";
  // GetOrientation divides by groupSize - 1, so a size of 1 would divide by zero.
  if (groupSize < 2) return Format("groupSize is {0}; it must be at least 2", groupSize);
  const int32_t n = static_cast<int32_t>(layout->parts.size());
  if (n < 2) {
    return Format("the layout has {0} part(s); it needs the stand and at least one part to offer",
                  n);
  }
  auto isPart = [n](int32_t i) { return i >= 0 && i < n; };
  if (!isPart(layout->rootIdx)) return Format("rootIdx {0} is not a part", layout->rootIdx);
  // The stand is not offered, hence n - 1: 8 parts need 7 entries. More are allowed, but only the
  // first 7 are used.
  if (static_cast<int32_t>(layout->order.size()) < n - 1) {
    return Format("order has {0} entries; the {1} parts to offer need one each",
                  layout->order.size(), n - 1);
  }
  for (size_t k = 0; k < layout->order.size(); ++k) {
    if (!isPart(layout->order[k]))
      return Format("order[{0}] = {1} is not a part", k, layout->order[k]);
  }
  for (size_t i = 0; i < layout->parts.size(); ++i) {
    const ToyPartsSet::Part& part = layout->parts[i];
    for (size_t j = 0; j < part.parentIds.size(); ++j) {
      if (!isPart(part.parentIds[j]))
        return Format("parts[{0}].parentIds[{1}] = {2} is not a part", i, j, part.parentIds[j]);
    }
    for (size_t j = 0; j < part.childsId.size(); ++j) {
      if (!isPart(part.childsId[j]))
        return Format("parts[{0}].childsId[{1}] = {2} is not a part", i, j, part.childsId[j]);
    }
    if (!part.prefab) return Format("parts[{0}] has no template", i);
  }
  return {};
}

// Walks the childsId links from the stand, the same links by which HandleDrop opens parts, and
// reports offered parts the walk misses. It only warns: the stage still starts.
void AssemblyManager::WarnUnreachable() const {
  const ToyPartsAssembly& layout = *assemblyData;
  // The parts that can ever be opened: the stand's children, then theirs, and so on.
  std::vector<bool> reached(layout.parts.size(), false);
  std::vector<int32_t> todo = {layout.rootIdx};
  while (!todo.empty()) {
    const int32_t i = todo.back();
    todo.pop_back();
    for (int32_t child : layout.parts[static_cast<size_t>(i)].childsId) {
      // Marking a part before pushing it visits it once even if it has several parents or the
      // links form a loop, so the walk ends.
      if (reached[static_cast<size_t>(child)]) continue;
      reached[static_cast<size_t>(child)] = true;
      todo.push_back(child);
    }
  }
  // The first few by name; an unresolved layout would otherwise give a line per part.
  constexpr size_t kNamed = 5;
  size_t unreached = 0;
  for (size_t k = 0; k + 1 < layout.parts.size(); ++k) {
    const int32_t idx = layout.order[k];
    if (reached[static_cast<size_t>(idx)]) continue;
    if (unreached++ >= kNamed) continue;
    Log::Warning(
        "AssemblyManager: layout {0}: parts[{1}] can never be attached (no chain of parents "
        "leads to the stand), so group {2} cannot be finished",
        LayoutName(&layout), idx, k / static_cast<size_t>(groupSize));
  }
  if (unreached > kNamed) {
    Log::Warning(
        "AssemblyManager: layout {0}: {1} more parts can never be attached (no chain of parents "
        "leads to the stand)",
        LayoutName(&layout), unreached - kNamed);
  }
}

void AssemblyManager::OnEnable() {
  dropConnection_.Disconnect();
  // HandleDrop judges by layout_, so pointing assemblyData at another layout later does not change
  // the rule for the parts already offered.
  layout_ = assemblyData;
  opened_.clear();
  if (const std::string problem = LayoutProblem(); !problem.empty()) {
    // Nothing to assemble: the level goes on without this stage.
    if (assemblyData) {
      Log::Error("AssemblyManager: layout {0}: {1}; the assembly stage is skipped",
                 LayoutName(assemblyData.get()), problem);
    } else {
      Log::Error("AssemblyManager \"{0}\": no parts layout; the assembly stage is skipped", name());
    }
    // Listeners get the same signal as from CompleteStage, so whatever waits for the stage to end
    // is not left waiting.
    activeGroup = 0;
    onComplete.Invoke();
    return;
  }
  const ToyPartsAssembly& layout = *assemblyData;
  WarnUnreachable();

  // The order is fixed: IstantiateGroups reads the slots CreateGroups fills, and PlayGroupActivate
  // wakes a root that IstantiateGroups made.
  CreateGroups(groupSize, [this](float t, Vec3 up) { return GetOrientation(t, up); });
  IstantiateGroups(groupsPos, groupRot);
  StartRoutine(PlayGroupActivate());

  const ToyPartsSet::Part& root = layout.parts[static_cast<size_t>(layout.rootIdx)];
  opened_.insert(root.childsId.begin(), root.childsId.end());

  SceneObject* zoneObj = scene().CreateObject("Drop Zone");
  SceneObject* stand = nullptr;
  if (SceneObject* original = root.prefab.get()) {
    stand = scene().Instantiate(*original);
  } else {
    Log::Error("AssemblyManager: layout {0}: parts[{1}] (the stand) has no template",
               LayoutName(&layout), layout.rootIdx);
  }

  dropZTransf_ = &zoneObj->transform();
  dropZone_ = zoneObj->AddComponent<ToyDropZone>();
  standColl_ = stand ? stand->AddComponent<BoxCollider>() : nullptr;

  // The stand goes under the zone before the zone is placed, so the layout's origin and rotation
  // move both.
  if (stand) stand->transform().SetParent(&zoneObj->transform(), true);
  zoneObj->transform().SetParent(&transform(), true);
  zoneObj->transform().SetLocalPosition(layout.origin);
  zoneObj->transform().SetLocalRotation(layout.rotation);

  dropConnection_ = dropZone_->onMouseUp.Connect([this] { HandleDrop(); });
}

// Rebuilds groups with a slot for each part but one, the stand, in runs of size: 8 parts with size
// 3 give groups of 3, 3 and 1. remainInGroup changes only if activeGroup names one of the new
// groups.
void AssemblyManager::CreateGroups(int32_t size, const PosFunc& posFunc) {
  if (!assemblyData) {
    Log::Error("AssemblyManager: no parts layout (CreateGroups)");
    return;
  }
  if (size < 2) {
    Log::Error("AssemblyManager: group size {0} is below 2 (CreateGroups)", size);
    return;
  }
  const std::vector<ToyPartsSet::Part>& parts = assemblyData->parts;
  groups.clear();
  const int32_t n = static_cast<int32_t>(parts.size());
  int32_t remaining = n - 1;
  int32_t g = -1;
  for (int32_t i = 0; i < n - 1; ++i) {
    const int32_t slot = i % size;
    // The up vector is that of the i-th entry of parts, not of the part offered in this slot.
    const float t = (1.0f / static_cast<float>(size)) * static_cast<float>(slot);
    const Orientation o = posFunc(t, parts[static_cast<size_t>(i)].upInGroup);
    if (slot == 0) {
      groups.emplace_back(std::min(size, remaining));
      ++g;
    }
    groups[static_cast<size_t>(g)].orientations[static_cast<size_t>(slot)] = o;
    --remaining;
  }
  if (activeGroup >= 0 && activeGroup < static_cast<int32_t>(groups.size()))
    remainInGroup = groups[static_cast<size_t>(activeGroup)].size();
}

// Puts slot 0 at the centre and spreads the others evenly over a full circle, each looking along
// its direction from the centre. With t = slot / groupSize the angle reduces to 2 pi * slot /
// (groupSize - 1), so for groupSize 4 slots 1, 2 and 3 stand at 120, 240 and 360 degrees. A short
// last group keeps this spacing and leaves a gap.
AssemblyManager::Orientation AssemblyManager::GetOrientation(float t, Vec3 up) const {
  const float a = (1.0f / static_cast<float>(groupSize - 1) + 1.0f) * t * kPi;
  const float angle = 2.0f * a;
  const Vec3 dir{std::sin(angle), 0.0f, std::cos(angle)};
  Orientation o;
  o.rot = LookRotation(dir, up);
  o.pos = t == 0.0f ? Vec3{0.0f} : Normalized(dir) * kSlotRadius;
  return o;
}

// Needs the slots from CreateGroups. An entry that cannot be resolved is logged and skipped, and
// the rest of the group is still made.
void AssemblyManager::IstantiateGroups(Vec3 position, Quat rotation) {
  if (!assemblyData) {
    Log::Error("AssemblyManager: no parts layout (IstantiateGroups)");
    return;
  }
  const ToyPartsAssembly& layout = *assemblyData;
  if (!material)
    Log::Error("AssemblyManager \"{0}\": no part material; parts keep their own", name());
  groupRoots.clear();
  groupRoots.reserve(groups.size());
  for (size_t g = 0; g < groups.size(); ++g) {
    SceneObject* root = scene().CreateObject("Group " + std::to_string(g));
    root->transform().SetParent(&transform(), true);
    root->transform().SetLocalPosition(position);
    root->transform().SetLocalRotation(rotation);
    root->SetActive(false);
    groupRoots.push_back(&root->transform());

    const PartsGroup& group = groups[g];
    for (size_t j = 0; j < group.orientations.size(); ++j) {
      // Groups before the last are full, so the position in order follows directly: with groupSize
      // 3, slot 0 of group 2 is order[6].
      const size_t k = j + g * static_cast<size_t>(groupSize);
      if (k >= layout.order.size()) {
        Log::Error("AssemblyManager: layout {0}: order has no entry {1}", LayoutName(&layout), k);
        continue;
      }
      const int32_t idx = layout.order[k];
      if (idx < 0 || static_cast<size_t>(idx) >= layout.parts.size()) {
        Log::Error("AssemblyManager: layout {0}: order[{1}] = {2} is not a part",
                   LayoutName(&layout), k, idx);
        continue;
      }
      SceneObject* original = layout.parts[static_cast<size_t>(idx)].prefab.get();
      if (!original) {
        Log::Error("AssemblyManager: layout {0}: parts[{1}] has no template", LayoutName(&layout),
                   idx);
        continue;
      }
      SceneObject* inst = scene().Instantiate(*original, &root->transform());
      const std::vector<MeshRenderer*> renderers =
          inst->GetComponentsInChildren<MeshRenderer>(true);
      ToyPart* part = inst->AddComponent<ToyPart>();
      if (material) {
        // Each renderer gets its own copy, since the animations recolour materials part by part
        // and a shared one would tint the rest as well.
        for (MeshRenderer* r : renderers)
          r->SetMaterial(Material::Copy(*material));
      }
      inst->AddComponent<CapsuleCollider>();
      inst->transform().SetLocalPosition(group.orientations[j].pos);
      inst->transform().SetLocalRotation(group.orientations[j].rot);
      part->id = idx;
    }
  }
}

// --- The drop rule ---

void AssemblyManager::HandleDrop() {
  ToyPart* dropped = droppedPart.get();
  if (!dropped) return;
  const int32_t id = dropped->id;
  const ToyPartsAssembly* layout = layout_.get();
  // A part is accepted once the stand or one of its parents has opened it; the other parents may
  // still be missing. If the stand has child 1 and part 1 has child 3, dropping 3 first is
  // refused, and after 1 it is taken.
  if (layout && opened_.count(id) && id >= 0 && static_cast<size_t>(id) < layout->parts.size()) {
    const ToyPartsSet::Part& p = layout->parts[static_cast<size_t>(id)];
    Transform& partTf = dropped->transform();

    // Where the attach particles go: on the dropped part's bounds towards each parent already
    // in the model that still carries its ToyPart, else on the stand nearest the part's place.
    std::vector<Vec3> points;
    if (Transform* zone = dropZTransf_.get()) {
      const Collider* own = dropped->GetComponent<Collider>();
      for (const ToyPart* placed : zone->object().GetComponentsInChildren<ToyPart>()) {
        const bool isParent =
            std::find(p.parentIds.begin(), p.parentIds.end(), placed->id) != p.parentIds.end();
        if (isParent && own)
          points.push_back(own->ClosestPointOnBounds(placed->transform().position()));
      }
      if (points.empty()) {
        if (const BoxCollider* stand = standColl_.get())
          points.push_back(stand->ClosestPoint(zone->TransformPoint(p.position)));
      }
    }

    dropped->dropAccepted = true;
    Audio::Cue("assembly.attach");
    opened_.erase(id);
    opened_.insert(p.childsId.begin(), p.childsId.end());
    // Reparenting comes before the routine starts: AttachAnimation works in local positions, and
    // the target pose is relative to the zone. It also takes the part out of its group root, which
    // NextGroup or CompleteStage destroys.
    if (Transform* zone = dropZTransf_.get()) partTf.SetParent(zone, true);
    StartRoutine(
        AttachAnimation(&partTf, Orientation{p.position, p.rotation}, std::move(points), true));
  }
  // Cleared after a refusal too, so a later release without a new part finds nothing to judge.
  droppedPart.Reset();
}

// Called by AttachAnimation when no parts remain in the active group and another group follows.
// activeGroup moves on before PlayGroupActivate starts, because that routine picks its root by it.
void AssemblyManager::NextGroup() {
  const int32_t k = activeGroup;
  activeGroup = k + 1;
  if (k >= 0 && static_cast<size_t>(k) < groupRoots.size()) {
    if (Transform* root = groupRoots[static_cast<size_t>(k)].get())
      scene().Destroy(&root->object());
  }
  StartRoutine(PlayGroupActivate());
  if (activeGroup < static_cast<int32_t>(groups.size()))
    remainInGroup = groups[static_cast<size_t>(activeGroup)].size();
}

// --- Editing ---

void AssemblyManager::OnValidate() {
  // test acts as a button: setting it rebuilds the slots once, and it switches itself off.
  if (test) {
    test = false;
    CreateGroups(groupSize, [this](float t, Vec3 up) { return GetOrientation(t, up); });
  }
  // A reference already set is kept; otherwise this object's own component is preferred to one
  // found in the scene.
  if (!assemblyVFX) {
    assemblyVFX = GetComponent<AssemblyVFX>();
    if (!assemblyVFX) assemblyVFX = scene().FindObjectOfType<AssemblyVFX>(true);
  }
}

}  // namespace tf
