#include "engine/scene/Context.h"

namespace tf {

namespace {
Context gCurrent;
}  // namespace

const Context& CurrentContext() {
  return gCurrent;
}

void SetCurrentContext(const Context& context) {
  gCurrent = context;
}

void EndContextOf(const Scene& scene) {
  if (gCurrent.scene == &scene) gCurrent = {};
}

void EndContextOf(const ServiceStore& engineServices) {
  if (gCurrent.engine == &engineServices) gCurrent = {};
}

ContextScope::ContextScope(const Context& context) : previous_(gCurrent) {
  gCurrent = context;
}

ContextScope::ContextScope(Scene& scene) : previous_(gCurrent) {
  if (gCurrent.scene != &scene) gCurrent = Context{&scene, nullptr};
}

ContextScope::~ContextScope() {
  gCurrent = previous_;
}

}  // namespace tf
