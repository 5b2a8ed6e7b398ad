/*
 * Binds type names to the flow's component classes and to the level record, and hooks the level
 * check onto that record's type.
 */
#include "flow/FlowRegistration.h"

#include "core/Log.h"
#include "engine/data/RecordRef.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/ComponentType.h"
#include "flow/GORelation.h"
#include "flow/GameManager.h"
#include "flow/LevelCheck.h"
#include "flow/SaveProgress.h"
#include "flow/ScreenshotUtils.h"
#include "flow/StageGuide.h"
#include "levels/LevelData.h"

namespace tf {

void RegisterFlowComponents() {
  ComponentRegistry& registry = ComponentRegistry::Get();
  // Scene data refers to a component by the quoted string, so changing one orphans scenes that use
  // it.
  registry.Register<GameManager>("GameManager");
  registry.Register<GORelation>("GORelation");
  registry.Register<SaveProgress>("SaveProgress");
  registry.Register<ScreenshotUtils>("ScreenshotUtils");
  registry.Register<StageGuide>("StageGuide");
  // The editing tool checks a level record the way the level flow will play it.
  RecordType& level = RecordRegistry::Get().Register<LevelData>("LevelData");
  // The cast relies on this hook sitting on LevelData's own record type. Faults are only logged,
  // one line each; StartGame runs the same check and skips the level.
  level.validate = [](void* record) {
    for (const std::string& problem : LevelProblems(*static_cast<const LevelData*>(record)))
      Log::Error("{}", problem);
  };
}

}  // namespace tf
