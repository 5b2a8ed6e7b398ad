#pragma once
// AssemblyManager: runs the assembly stage of a level. The level flow sets the layout of the
// level's toy in assemblyData and enables the manager; enabling it builds and presents the
// stage, and onComplete is raised when the last group of parts is assembled. The flow disables
// it again when painting starts.
//
// The stage itself (groups and their slots, the drop zone, the drop rule, the group and attach
// animations, the effects) comes with the assembly stage; the next enabling will build from the
// assemblyData of that time.
#include "assembly/Fwd.h"
#include "core/SceneEvent.h"
#include "engine/data/RecordRef.h"
#include "engine/data/TypeDesc.h"
#include "engine/scene/Component.h"

namespace tf {

class AssemblyManager : public Component {
 public:
  // The layout of the toy being assembled; set by the level flow before enabling.
  static RecordRef<ToyPartsAssembly> assemblyData;

  SceneEvent<> onComplete;  // raised when the last group is assembled

  static void Describe(TypeBuilder<AssemblyManager>& b);
};

}  // namespace tf
