/*
 * Keeps a virtual camera in its scene's list and turns its transform and lens fields into a
 * CameraState. Each raise takes a fresh number from the list's shared counter, which makes raise
 * orders comparable between the scene's cameras.
 */
#include "engine/cameras/VirtualCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Mathf.h"
#include "engine/cameras/CameraList.h"
#include "engine/cameras/Screen.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace tf {

VirtualCamera::VirtualCamera() = default;

VirtualCamera::~VirtualCamera() {
  // The pointer is still null if Awake never ran, and then there is no entry to remove.
  if (list_) list_->Remove(*this);
}

void VirtualCamera::Awake() {
  list_ = &CameraList::Of(scene());
  list_->Add(*this);
}

void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& b) {
  b.Field("Priority", &VirtualCamera::Priority)
      .Field("fieldOfView", &VirtualCamera::fieldOfView)
      .Field("fitAspect", &VirtualCamera::fitAspect)
      .Range(0, 10)
      .Field("nearClipPlane", &VirtualCamera::nearClipPlane)
      .Field("farClipPlane", &VirtualCamera::farClipPlane);
}

void VirtualCamera::SetPriority(int priority) {
  Priority = priority;
  // Recorded here so that NoticePriorityChange does not count the same change as a second raise.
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
  // Both sizes are cast before dividing; as integers, 720 / 1280 would give 0.
  s.fieldOfView =
      FieldOfViewFor(static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()));
  s.nearClipPlane = nearClipPlane;
  s.farClipPlane = farClipPlane;
  return s;
}

float VirtualCamera::FieldOfViewFor(float screenAspect) const {
  // A zero or NaN aspect also returns the plain field of view, which keeps it out of the division
  // below.
  if (fitAspect <= 0.0f || !(screenAspect > 0.0f) || screenAspect >= fitAspect) return fieldOfView;
  // Keep tan(horizontal half-angle) = tan(vertical half-angle) x aspect at its framed value.
  const float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad) * fitAspect / screenAspect;
  // With a 60 degree view framed for aspect 1, a screen of aspect 0.5 doubles tan(30) from 0.577
  // to 1.155, giving about 98 degrees. The cap keeps extreme aspects short of 180.
  return std::min(2.0f * std::atan(tanHalf) * kRad2Deg, 170.0f);
}

std::vector<VirtualCamera*> VirtualCamera::AllActive(Scene& scene) {
  std::vector<VirtualCamera*> out;
  for (VirtualCamera* v : CameraList::Of(scene).virtualCameras())
    if (v->isActiveAndEnabled()) out.push_back(v);
  return out;
}

}  // namespace tf
