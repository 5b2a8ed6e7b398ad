#include "flow/FlowRegistration.h"

#include "engine/data/RecordRef.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/ComponentType.h"
#include "flow/GORelation.h"
#include "flow/GameManager.h"
#include "flow/ScreenshotUtils.h"
#include "levels/LevelData.h"

namespace tf {

void RegisterFlowComponents() {
  ComponentRegistry& registry = ComponentRegistry::Get();
  registry.Register<GameManager>("GameManager");
  registry.Register<GORelation>("GORelation");
  registry.Register<ScreenshotUtils>("ScreenshotUtils");
  RecordRegistry::Get().Register<LevelData>("LevelData");
}

}  // namespace tf
