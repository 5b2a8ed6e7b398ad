#pragma once
// VirtualCamera: a view the camera director can show — this object's world pose plus a lens —
// with an integer priority. The director shows the highest-priority virtual camera that is
// enabled on an active object; on equal priority the one raised most recently wins, where
// "raised" means enabled, or given a new priority (by SetPriority, or by writing Priority, which
// the director notices on its next update).
#include <cstdint>
#include <vector>

#include "engine/cameras/CameraState.h"
#include "engine/cameras/Fwd.h"
#include "engine/scene/Component.h"
#include "engine/types/TypeDesc.h"

namespace tf {

class VirtualCamera : public Component {
 public:
  VirtualCamera();
  ~VirtualCamera() override;

  // --- Fields (scene data) ---
  int Priority = 10;
  float fieldOfView = 60.0f;  // vertical, degrees
  // The narrowest screen (width / height) the view is framed for; 0: none. On a narrower
  // screen, a phone held upright, the vertical field of view widens so the view keeps the width
  // it has at this aspect and what is framed at its sides stays on screen.
  float fitAspect = 0.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;

  static void Describe(TypeBuilder<VirtualCamera>& b);

  // Sets Priority and counts as raised now, even when the value is unchanged.
  void SetPriority(int priority);

  // The view this camera asks for: its world pose and lens, for the screen's current aspect.
  CameraState State() const;
  // The vertical field of view (degrees) shown on a screen of the given aspect.
  float FieldOfViewFor(float screenAspect) const;

  // Every virtual camera of the scene that is enabled on an active object, in creation order.
  static std::vector<VirtualCamera*> AllActive(Scene& scene);

  // --- Used by the director ---
  // Notices a Priority written since the last look and counts it as raised.
  void NoticePriorityChange();
  // Larger is more recent.
  uint64_t raiseOrder() const { return raiseOrder_; }

  void Awake() override;  // joins the scene's camera list
  void OnEnable() override;

 private:
  CameraList* list_ = nullptr;  // the scene's, from the created hook on
  int seenPriority_ = 10;
  uint64_t raiseOrder_ = 0;
};

}  // namespace tf
