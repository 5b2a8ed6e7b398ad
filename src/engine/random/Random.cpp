#include "engine/random/Random.h"

#include "engine/loop/Engine.h"

namespace tf {

RandomStream& Random::Stream() {
  // Each scene draws from its own stream, so a run's numbers do not depend on what ran before.
  if (Scene* s = Engine::RunningScene()) return s->services().Get<RandomStream>();
  static RandomStream withoutScene;
  return withoutScene;
}

}  // namespace tf
