#include "engine/random/Random.h"

#include "engine/scene/Context.h"
#include "engine/scene/Scene.h"

namespace tf {

RandomStream& Random::Stream() {
  // Each scene draws from its own stream, so a run's numbers do not depend on what ran before.
  if (Scene* s = CurrentContext().scene) return s->services().Get<RandomStream>();
  static RandomStream withoutScene;
  return withoutScene;
}

}  // namespace tf
