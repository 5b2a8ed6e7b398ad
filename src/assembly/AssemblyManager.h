#pragma once
// AssemblyManager: runs the assembly stage of a level. The level flow sets assemblyData to the
// level's parts layout and enables the manager; enabling builds the whole stage at once:
//   - the non-root parts, in the layout's order, are cut into groups of groupSize; each group
//     gets a hidden root object ("Group 0", "Group 1", ...) under the manager with its parts
//     laid out on a small circle (slot 0 at the centre) and a copy of `material` on every
//     renderer;
//   - the root part (the stand) is instanced inside a new "Drop Zone" object placed at the
//     layout's origin under the manager;
//   - the first group slides in (PlayGroupActivate).
// The player drags parts onto the drop zone (ToyPart, ToyDropZone). HandleDrop takes a part
// only when its index is open: at first the stand's children, then, as each part is attached,
// that part's children. A taken part flies into its pose in the model (AttachAnimation); when
// every part of the group on display has arrived the next group comes (NextGroup), and after
// the last group the model is left under the main camera and onComplete is raised once.
//
// A layout the stage cannot be played with (no layout, fewer than two parts, indices that
// name no part, an order shorter than the parts to offer, a part without a template) and a
// groupSize below 2 set by code
// are logged as errors naming the layout, and the stage completes at once so the level goes
// on. Scene data refuses a groupSize below 2 at load. An offered part that can never become
// attachable (no chain of parents to the stand) is warned about: its group would never finish.
//
// Sections: nested records; scene data; run-time state; operations; frame hooks; routines.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assembly/AssemblyVFX.h"
#include "assembly/Fwd.h"
#include "assembly/ToyDropZone.h"
#include "assembly/ToyPart.h"
#include "assembly/ToyPartsAssembly.h"
#include "core/Function.h"
#include "core/Quat.h"
#include "core/Routine.h"
#include "core/SceneEvent.h"
#include "core/Vec.h"
#include "engine/data/RecordRef.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/types/TypeDesc.h"

namespace tf {

class AssemblyManager : public Component {
 public:
  // --- Nested records ---
  // A slot's local pose under its group's root object.
  struct Orientation {
    Vec3 pos{0.0f};
    Quat rot = kQuatIdentity;

    static void Describe(TypeBuilder<Orientation>& b);
  };

  // One group of slots.
  struct PartsGroup {
    std::vector<Orientation> orientations;  // one per slot

    PartsGroup() = default;
    // slots zeroed entries.
    explicit PartsGroup(int32_t slots);
    int32_t size() const { return static_cast<int32_t>(orientations.size()); }
    bool isValid() const { return isValid_; }

    static void Describe(TypeBuilder<PartsGroup>& b);

   private:
    bool isValid_ = false;
  };

  using PosFunc = Function<Orientation(float t, Vec3 up)>;

  // --- Scene data, in order ---
  RecordRef<ToyPartsAssembly> assemblyData;  // the layout; set by the level flow
  Ref<AssemblyVFX> assemblyVFX;              // the effects; filled by the editing tool
  std::shared_ptr<Material> material;        // every offered part's renderers get a copy
  Vec3 groupsPos{0.0f};                      // local position of each group root
  Quat groupRot = kQuatIdentity;             // local rotation of each group root
  int32_t groupSize = 4;                     // slots per group; at least 2
  int32_t groupIdx = 0;                      // kept for the scene's sake; nothing reads it
  bool test = false;                         // editing tool: build the groups only

  // --- Run-time state ---
  std::vector<PartsGroup> groups;          // in presentation order
  std::vector<Ref<Transform>> groupRoots;  // the root object of each group, same order
  int32_t activeGroup = 0;                 // the group on display
  int32_t remainInGroup = 0;               // its parts that have not finished arriving
  // The part released last, until the drop handler or the part's flight back clears it.
  static Ref<ToyPart> droppedPart;
  SceneEvent<> onComplete;  // raised when the last group is assembled

  static void Describe(TypeBuilder<AssemblyManager>& b);

  // --- Operations ---
  // Cuts the non-root parts of assemblyData into groups of groupSize slots with poses from
  // posFunc, and sets remainInGroup to the size of the group on display.
  void CreateGroups(int32_t groupSize, const PosFunc& posFunc);
  // Makes the group roots and the part instances in them.
  void IstantiateGroups(Vec3 position, Quat rotation);
  // Retires the group on display and presents the next one.
  void NextGroup();
  // The drop handler: takes the dropped part when it may be attached now.
  void HandleDrop();

  // The drop zone of the current enabling (empty before the first).
  ToyDropZone* dropZone() const { return dropZone_.get(); }
  // Whether the part with this index may be attached now.
  bool IsOpen(int32_t id) const { return opened_.count(id) != 0; }

  void OnEnable() override;
  void OnValidate() override;

 private:
  // The slot pose for t = slot / groupSize, its up axis near `up`.
  Orientation GetOrientation(float t, Vec3 up) const;
  Routine PlayGroupActivate();
  Routine AttachAnimation(Ref<Transform> partTf, Orientation target, std::vector<Vec3> vfxPoses,
                          bool finalStageOn);
  // An empty string when the stage can be played with assemblyData and groupSize, else what
  // is wrong.
  std::string LayoutProblem() const;
  // Warns about offered parts that no chain of parents links to the stand.
  void WarnUnreachable() const;
  // The last group is done: the model goes under the main camera and onComplete is raised.
  void CompleteStage();

  // --- State of one enabling ---
  RecordRef<ToyPartsAssembly> layout_;  // the layout the stage was built from
  std::set<int32_t> opened_;            // parts that may be attached now
  Ref<ToyDropZone> dropZone_;
  Ref<BoxCollider> standColl_;
  Ref<Transform> dropZTransf_;
  ScopedConnection dropConnection_;  // HandleDrop on the drop zone's onMouseUp
};

}  // namespace tf
