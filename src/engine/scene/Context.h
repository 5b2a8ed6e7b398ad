#pragma once
// Context: what the static facades game code calls (Time, Input, Physics, Camera::main(),
// Random, Screen) act on: one scene and the services of the engine that steps it. There is one
// current context, set explicitly, as an immediate-mode UI library sets its current context:
// - an engine makes itself current when it is made and again at the start of every frame it
//   steps, so two engines stepped alternately each see only their own scene;
// - code that works on a scene without an engine (the scene-data loader, the editing tool,
//   scene-data tests) makes it current for a while with a ContextScope;
// - an engine or scene that ends while current leaves no context behind (the facades then read
//   as idle: no time, no pointer, nothing hit).
// Main thread only. Nothing here keeps a list: the context is one pair of pointers.
#include "engine/scene/Fwd.h"

namespace tf {

class ServiceStore;
struct FrameClock;

struct Context {
  Scene* scene = nullptr;
  // The services of the engine stepping the scene; null for a scene worked on without one.
  ServiceStore* engine = nullptr;
  bool operator==(const Context&) const = default;
};

namespace detail {
// Read inline: game code asks for the time in every component's per-frame work.
extern Context gCurrentContext;
extern FrameClock* gCurrentClock;  // the current scene's clock, or null
}  // namespace detail

inline const Context& CurrentContext() {
  return detail::gCurrentContext;
}
inline FrameClock* CurrentClock() {
  return detail::gCurrentClock;
}
void SetCurrentContext(const Context& context);
// Ends the current context if it names this scene or this engine store (their destructors call
// these, so the context never dangles).
void EndContextOf(const Scene& scene);
void EndContextOf(const ServiceStore& engineServices);

// Makes a context current until the end of the scope, then restores the one before.
class ContextScope {
 public:
  explicit ContextScope(const Context& context);
  // The scene alone; when it is already the current context's scene, its engine stays with it.
  explicit ContextScope(Scene& scene);
  ~ContextScope();
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  Context previous_;
};

}  // namespace tf
