#include "engine/scene/Context.h"

#include "engine/scene/Scene.h"

namespace tf {

namespace detail {
Context gCurrentContext;
FrameClock* gCurrentClock = nullptr;
}  // namespace detail

namespace {
void Set(const Context& context) {
  detail::gCurrentContext = context;
  detail::gCurrentClock = context.scene ? &context.scene->clock() : nullptr;
}
}  // namespace

void SetCurrentContext(const Context& context) {
  Set(context);
}

void EndContextOf(const Scene& scene) {
  if (CurrentContext().scene == &scene) Set({});
}

void EndContextOf(const ServiceStore& engineServices) {
  if (CurrentContext().engine == &engineServices) Set({});
}

ContextScope::ContextScope(const Context& context) : previous_(CurrentContext()) {
  Set(context);
}

ContextScope::ContextScope(Scene& scene) : previous_(CurrentContext()) {
  if (CurrentContext().scene != &scene) Set(Context{&scene, nullptr});
}

ContextScope::~ContextScope() {
  Set(previous_);
}

}  // namespace tf
