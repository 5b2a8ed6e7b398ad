#include "engine/cameras/VirtualCamera.h"

#include <algorithm>
#include <vector>

#include "engine/cameras/CameraList.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace tf {

VirtualCamera::VirtualCamera() = default;

VirtualCamera::~VirtualCamera() {
  if (list_) list_->Remove(*this);
}

void VirtualCamera::Awake() {
  list_ = &CameraList::Of(scene());
  list_->Add(*this);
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
  raiseOrder_ = CameraList::Of(scene()).NextRaise();
}

void VirtualCamera::NoticePriorityChange() {
  if (Priority == seenPriority_) return;
  seenPriority_ = Priority;
  raiseOrder_ = CameraList::Of(scene()).NextRaise();
}

void VirtualCamera::OnEnable() {
  // A priority written while the camera was off is part of this raise, not a later one.
  seenPriority_ = Priority;
  raiseOrder_ = CameraList::Of(scene()).NextRaise();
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

std::vector<VirtualCamera*> VirtualCamera::AllActive(Scene& scene) {
  std::vector<VirtualCamera*> out;
  for (VirtualCamera* v : CameraList::Of(scene).virtualCameras())
    if (v->isActiveAndEnabled()) out.push_back(v);
  return out;
}

}  // namespace tf
