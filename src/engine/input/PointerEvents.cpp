/*
 * Turns the primary pointer's state into callbacks on scene objects, with one ray cast per frame
 * at most. Dispatch finds the object under the pointer, sends press, release or drag first and
 * hover changes after, and remembers the pressed and hovered objects for the next frame.
 * AttachInput hooks this up so that input is sampled before Dispatch reads it.
 */
#include "engine/input/PointerEvents.h"

#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Context.h"
#include "engine/scene/Layers.h"

namespace tf {

namespace {

using Hook = void (Component::*)();

void Send(SceneObject* target, Hook hook) {
  if (!target) return;
  // A callback may add components; walk a snapshot, re-checking each one still exists. The
  // snapshot's storage is kept between calls (callbacks never dispatch pointer events).
  static std::vector<Ref<Component>> receivers;
  receivers.clear();
  for (const auto& c : target->components())
    receivers.emplace_back(c.get());
  for (size_t i = 0; i < receivers.size(); ++i) {
    // Tested at each receiver's turn, so an earlier callback that disables a later component or
    // deactivates the object silences it in the same walk.
    Component* c = receivers[i].get();
    if (c && c->enabled() && c->started() && c->object().activeInHierarchy()) (c->*hook)();
  }
}

// The nearest collider of scene under the pointer, or an empty hit at the pointer's position.
PointerHit HitUnderPointer(Vec2 pointer, Scene& scene) {
  PointerHit out;
  out.screenPosition = pointer;
  Camera* cam = Camera::MainOf(scene);
  if (!cam) return out;
  RaycastHit hit;
  if (!PhysicsWorld::Of(scene).Raycast(cam->ScreenPointToRay(pointer), hit, cam->farClipPlane,
                                       Layers::kDefaultRaycast))
    return out;
  out.collider = hit.collider;
  out.point = hit.point;
  out.normal = hit.normal;
  out.distance = hit.distance;
  return out;
}

}  // namespace

const PointerEvents& PointerEvents::Current() {
  if (const ServiceStore* engine = CurrentContext().engine) {
    if (const PointerEvents* p = engine->Find<PointerEvents>()) return *p;
  }
  static const PointerEvents idle;
  return idle;
}

PointerEvents& PointerEvents::Of(Engine& engine) {
  return engine.services().Get<PointerEvents>();
}

void PointerEvents::Dispatch(const InputSystem& input, Scene& scene) {
  // A press kept from the game reaches no collider: the pointer reads as idle.
  const InputSystem& in = input.ForGame();
  // The release counts because a lifted finger neither holds nor hovers: its last frame still gets
  // a hit, and the next frame has none, which sends OnMouseExit.
  const bool present = in.pointerHovers() || in.pointerHeld() || in.pointerReleasedThisFrame();
  hit_ = present ? HitUnderPointer(in.pointerPosition(), scene) : PointerHit{};
  if (!present) hit_.screenPosition = in.pointerPosition();
  Collider* collider = hit_.collider.get();
  Ref<SceneObject> under = collider ? &collider->object() : nullptr;

  // The pointer is also held on the frame of its press, so testing the press first keeps
  // OnMouseDrag for later frames.
  if (in.pointerPressedThisFrame()) {
    pressed_ = under;
    pressHit_ = hit_;
    Send(pressed_.get(), &Component::OnMouseDown);
  } else if (in.pointerReleasedThisFrame()) {
    Ref<SceneObject> was = pressed_;
    // Cleared before the callback, so pressed() is already null inside OnMouseUp.
    pressed_.Reset();
    Send(was.get(), &Component::OnMouseUp);
  } else if (in.pointerHeld()) {
    Send(pressed_.get(), &Component::OnMouseDrag);
  }

  if (under.get() != hovered_.get()) {
    Ref<SceneObject> left = hovered_;
    hovered_ = under;
    Send(left.get(), &Component::OnMouseExit);
    Send(under.get(), &Component::OnMouseEnter);
  }
  Send(under.get(), &Component::OnMouseOver);
}

// Call once per engine: a second BeginFrame in the same frame would clear the press before
// Dispatch sees it.
void AttachInput(Engine& engine) {
  InputSystem& input = InputSystem::Of(engine);
  PointerEvents& pointer = PointerEvents::Of(engine);
  Scene& scene = engine.scene();
  engine.AddPhaseHook(FramePhase::SampleInput, [&input] { input.BeginFrame(); });
  engine.AddPhaseHook(FramePhase::Pointer,
                      [&pointer, &input, &scene] { pointer.Dispatch(input, scene); });
}

}  // namespace tf
