/*
 * Keeps a list of pointer steps and plays them into the input system, with next_ marking the first
 * step not yet delivered. Attach orders the pending steps and registers Feed as a feeder, and Feed
 * hands over those that are due. Object names become screen points only at delivery, so a step
 * aims at where its object is on that frame.
 */
#include "engine/input/InputScript.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Context.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace tf {

void InputScript::Attach() {
  ServiceStore* engine = CurrentContext().engine;
  if (!engine) {
    Log::Error("Input script: no running engine to feed");
    return;
  }
  Attach(engine->Get<InputSystem>());
}

void InputScript::Attach(InputSystem& input) {
  if (feeder_.connected()) return;
  // The stable sort keeps a press and release on the same frame in the order they were added.
  // Steps before next_ are already delivered and stay put.
  std::stable_sort(
      steps_.begin() + static_cast<std::ptrdiff_t>(next_), steps_.end(),
      [](const ScriptedPointer& a, const ScriptedPointer& b) { return a.frame < b.frame; });
  feeder_ = input.AddFeeder([this](InputSystem& in) { Feed(in); });
}

std::optional<Vec2> InputScript::ScreenPointOf(std::string_view objectName) {
  std::string why;
  std::optional<Vec2> at = ScreenPointOf(objectName, why);
  if (!at) Log::Error("Input script: {0}", why);
  return at;
}

std::optional<Vec2> InputScript::ScreenPointOf(std::string_view objectName, std::string& why) {
  Scene* scene = CurrentContext().scene;
  SceneObject* o = scene ? scene->Find(objectName) : nullptr;
  if (!o) {
    why = Format("no active object named {0}", objectName);
    return std::nullopt;
  }
  return ScreenPointOf(*o, why);
}

namespace {
InputScript::ScreenElementFinder gScreenElementFinder = nullptr;
}  // namespace

void InputScript::SetScreenElementFinder(ScreenElementFinder finder) {
  gScreenElementFinder = finder;
}

std::optional<Vec2> InputScript::ScreenPointOf(const SceneObject& object, std::string& why) {
  // The finder goes first, so an interface element it places needs no main camera.
  if (gScreenElementFinder) {
    if (std::optional<Vec2> at = gScreenElementFinder(object)) return at;
  }
  Camera* cam = Camera::main();
  if (!cam) {
    why = Format("no main camera to aim at {0}", object.name());
    return std::nullopt;
  }
  const Collider* c = object.GetComponent<Collider>();
  const Vec3 target = c && c->enabled() ? c->bounds().center : object.transform().position();
  const Vec3 p = cam->WorldToScreenPoint(target);
  if (p.z <= 0) {
    why = Format("{0} is behind the main camera", object.name());
    return std::nullopt;
  }
  return Vec2{p.x, p.y};
}

void InputScript::Feed(InputSystem& in) {
  const uint64_t frame = Time::frameCount();
  // With steps at frames 3, 3 and 5, a call at frame 4 delivers the first two and stops.
  while (next_ < steps_.size() && steps_[next_].frame <= frame) {
    // next_ moves on before the target is resolved, so a step without a screen point is dropped,
    // not retried.
    const ScriptedPointer& s = steps_[next_++];
    std::optional<Vec2> at = s.position;
    if (!at) at = ScreenPointOf(s.objectName);
    if (!at) continue;
    in.Feed({s.kind, s.source, s.id, *at});
  }
}

}  // namespace tf
