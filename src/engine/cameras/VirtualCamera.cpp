#include "engine/cameras/VirtualCamera.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace tf {

namespace {

// Every virtual camera that exists, in creation order; each removes itself when destroyed.
std::vector<VirtualCamera*>& Registry() {
  static auto* cameras = new std::vector<VirtualCamera*>();  // never freed: outlives scenes
  return *cameras;
}

// One clock for "most recently raised", shared by all scenes; it only ever counts up.
uint64_t NextRaise() {
  static uint64_t counter = 0;
  return ++counter;
}

}  // namespace

VirtualCamera::VirtualCamera() {
  Registry().push_back(this);
}

VirtualCamera::~VirtualCamera() {
  std::erase(Registry(), this);
}

void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& b) {
  b.Field("Priority", &VirtualCamera::Priority)
      .Field("fieldOfView", &VirtualCamera::fieldOfView)
      .Field("nearClipPlane", &VirtualCamera::nearClipPlane)
      .Field("farClipPlane", &VirtualCamera::farClipPlane);
}

void VirtualCamera::SetPriority(int priority) {
  Priority = priority;
  seenPriority_ = priority;
  raiseOrder_ = NextRaise();
}

void VirtualCamera::NoticePriorityChange() {
  if (Priority == seenPriority_) return;
  seenPriority_ = Priority;
  raiseOrder_ = NextRaise();
}

void VirtualCamera::OnEnable() {
  // A priority written while the camera was off is part of this raise, not a later one.
  seenPriority_ = Priority;
  raiseOrder_ = NextRaise();
}

CameraState VirtualCamera::State() const {
  CameraState s;
  s.position = transform().position();
  s.rotation = transform().rotation();
  s.fieldOfView = fieldOfView;
  s.nearClipPlane = nearClipPlane;
  s.farClipPlane = farClipPlane;
  return s;
}

std::vector<VirtualCamera*> VirtualCamera::AllActive(const Scene& scene) {
  std::vector<VirtualCamera*> out;
  for (VirtualCamera* v : Registry())
    if (v->isActiveAndEnabled() && &v->object().scene() == &scene) out.push_back(v);
  return out;
}

}  // namespace tf
