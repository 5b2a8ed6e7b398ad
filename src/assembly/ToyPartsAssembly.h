#pragma once
// The parts layout of a toy for the assembly stage: a data record prepared with the scene and
// shared read-only by the level record and the assembly manager.
//
// ToyPartsSet holds every part of the toy, the root (the stand) included; a part is known
// everywhere by its index in `parts`. ToyPartsAssembly adds the attach graph's results: the
// root's index, the order in which the other parts are offered, and the pose of the assembled
// model's root under the assembly manager.
//
// Two authoring steps fill the record while it is edited (the editing tool's validation step,
// never in play): `build` takes the part list from the template of the whole model (one part
// per direct child, named as the child), `update` resolves each part's parent names into
// indices and derives the child lists, the root and the offering order. The step then warns
// about layouts that could never be finished (LayoutCheck.h).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Quat.h"
#include "core/Vec.h"
#include "engine/data/TemplateRef.h"
#include "engine/types/TypeDesc.h"

namespace tf {

struct ToyPartsSet {
  // One part of the toy, copied by value.
  struct Part {
    TemplateRef prefab;                // the part's template
    Vec3 position{0, 0, 0};            // local position in the assembled model
    Quat rotation = kQuatIdentity;     // local rotation in the assembled model
    Vec3 upInGroup{0, 0, 0};           // up direction of the i-th offered slot (see the manager)
    std::vector<std::string> parents;  // names of the parts it attaches onto
    std::vector<int32_t> parentIds;    // their indices in `parts`, each once
    std::vector<int32_t> childsId;     // indices of the parts attaching onto this one, ascending
    bool isValid = false;              // set on every part the build makes

    static void Describe(TypeBuilder<Part>& b);
  };

  std::vector<Part> parts;
};

struct ToyPartsAssembly : ToyPartsSet {
  // One entry of the stored name registry: a part's name and its index.
  struct Rec {
    std::string key;
    int32_t value = 0;

    static void Describe(TypeBuilder<Rec>& b);
  };

  int32_t rootIdx = 0;            // the stand: the lowest index without parents
  std::vector<int32_t> order;     // every other index, in the order the parts are offered
  Vec3 origin{0, 0, 0};           // local position of the model's root under the manager
  Quat rotation = kQuatIdentity;  // local rotation of that root

  static void Describe(TypeBuilder<ToyPartsAssembly>& b);

  // The editing tool's validation step: a set `build` is cleared and the part list rebuilt
  // from the model template; then a set `update` is cleared and the graph updated. Errors stop
  // a step and are logged; when no step failed the layout is then checked and every problem
  // that would keep the stage from finishing is logged as a warning.
  void OnValidate();

 private:
  // Each returns false when it stopped with an error.
  bool BuildFromPrefab();
  bool UpdateGraph();
  // The name recs gives part i, or empty.
  std::string PartName(size_t i) const;

  TemplateRef prefab;  // the template of the whole model: its direct children are the parts
  bool build = false;
  bool update = false;
  std::vector<Rec> recs;  // one entry per part the build made
  // The name registry in memory, `recs` as the first update after loading found them (each
  // name once); never stored. A model has a few dozen parts: a name is looked up by a scan.
  std::optional<std::vector<Rec>> partsReg;
};

}  // namespace tf
