/*
 * Finds the clock through the current context's scene; null without one.
 */
#include "engine/time/Time.h"

#include "engine/scene/Context.h"
#include "engine/scene/Scene.h"

namespace tf {

FrameClock* Time::Clock() {
  Scene* s = CurrentContext().scene;
  return s ? &s->clock() : nullptr;
}

}  // namespace tf
