#include "engine/scene/Context.h"

#include "core/Log.h"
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
  // Repeats in the log are folded by the current scene's unscaled time: frames times the fixed
  // delta in headless runs, so a run folds the same lines every time it is played.
  Log::SetClock(detail::gCurrentClock ? &detail::gCurrentClock->unscaledTime : nullptr);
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
