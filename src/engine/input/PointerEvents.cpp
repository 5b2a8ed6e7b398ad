#include "engine/input/PointerEvents.h"

#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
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
    Component* c = receivers[i].get();
    if (c && c->enabled() && c->started() && c->object().activeInHierarchy()) (c->*hook)();
  }
}

SceneObject* ObjectUnderPointer() {
  Camera* cam = Camera::main();
  if (!cam) return nullptr;
  const Ray ray = cam->ScreenPointToRay(InputSystem::Get().pointerPosition());
  RaycastHit hit;
  if (!Physics::Raycast(ray, hit, cam->farClipPlane, Layers::kDefaultRaycast)) return nullptr;
  return &hit.collider->object();
}

}  // namespace

PointerEvents& PointerEvents::Get() {
  static PointerEvents instance;
  return instance;
}

void PointerEvents::Reset() {
  pressed_.Reset();
  hovered_.Reset();
}

void PointerEvents::Dispatch() {
  const InputSystem& in = InputSystem::Get();
  const bool present = in.mouseOnly() || in.pointerHeld() || in.pointerReleasedThisFrame();
  Ref<SceneObject> under = present ? ObjectUnderPointer() : nullptr;

  if (in.pointerPressedThisFrame()) {
    pressed_ = under;
    Send(pressed_.get(), &Component::OnMouseDown);
  } else if (in.pointerReleasedThisFrame()) {
    Ref<SceneObject> was = pressed_;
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

void AttachInput(Engine& engine) {
  engine.AddPhaseHook(FramePhase::SampleInput, [] { InputSystem::Get().BeginFrame(); });
  engine.AddPhaseHook(FramePhase::Pointer, [] { PointerEvents::Get().Dispatch(); });
}

}  // namespace tf
