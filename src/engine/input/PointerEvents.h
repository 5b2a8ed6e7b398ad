#pragma once
// PointerEvents: per-object pointer callbacks through colliders.
//
// Each frame (after the fixed steps, before the per-frame work) a ray from the main camera
// through the primary pointer finds the nearest enabled collider on an active object, skipping
// the layer "Ignore Raycast". Its object's components then get, in this order:
//   OnMouseDown   the pointer was pressed over it (it becomes the pressed object)
//   OnMouseDrag   every later frame while the pointer is held, sent to the pressed object
//   OnMouseUp     the pointer was released, sent to the pressed object wherever the pointer is
//   OnMouseExit / OnMouseEnter / OnMouseOver   the object under the pointer changed / stayed
// Only enabled components past their first-frame hook receive them. On a touch device a lifted
// finger hovers nothing.
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace tf {

class Engine;

class PointerEvents {
 public:
  void Dispatch();
  // Forgets the pressed and hovered objects (between runs).
  void Reset();
  SceneObject* pressed() const { return pressed_.get(); }
  SceneObject* hovered() const { return hovered_.get(); }

  static PointerEvents& Get();

 private:
  Ref<SceneObject> pressed_, hovered_;
};

// Wires input into the frame loop: sampling at the start of the frame and the pointer events
// in their phase.
void AttachInput(Engine& engine);

}  // namespace tf
