#pragma once
// The parts layout of a toy for the assembly stage: a data record prepared with the scene and
// shared read-only by the level record and the assembly manager.
//
// ToyPartsSet holds every part of the toy, the root (the stand) included; a part is known
// everywhere by its index in `parts`. ToyPartsAssembly adds the attach graph's results: the
// root's index, the order in which the other parts are offered, and the pose of the assembled
// model's root under the assembly manager.
//
// The authoring steps that fill the record from a model template and resolve the graph
// (BuildFromPrefab, UpdateGraph, with their request flags and name registry) come with the
// parts layout's editing support.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Quat.h"
#include "core/Vec.h"
#include "engine/data/TemplateRef.h"
#include "engine/data/TypeDesc.h"

namespace tf {

struct ToyPartsSet {
  // One part of the toy, copied by value.
  struct Part {
    TemplateRef prefab;                // the part's template
    Vec3 position{0, 0, 0};            // local position in the assembled model
    Quat rotation = kQuatIdentity;     // local rotation in the assembled model
    Vec3 upInGroup{0, 0, 0};           // up direction of the i-th offered slot (see the manager)
    std::vector<std::string> parents;  // names of the parts it attaches onto
    std::vector<int32_t> parentIds;    // their indices in `parts`
    std::vector<int32_t> childsId;     // indices of the parts attaching onto this one
    bool isValid = false;

    static void Describe(TypeBuilder<Part>& b);
  };

  std::vector<Part> parts;
};

struct ToyPartsAssembly : ToyPartsSet {
  int32_t rootIdx = 0;            // the stand: the lowest index without parents
  std::vector<int32_t> order;     // every other index, in the order the parts are offered
  Vec3 origin{0, 0, 0};           // local position of the model's root under the manager
  Quat rotation = kQuatIdentity;  // local rotation of that root

  static void Describe(TypeBuilder<ToyPartsAssembly>& b);
};

}  // namespace tf
