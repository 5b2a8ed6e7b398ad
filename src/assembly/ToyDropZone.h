#pragma once
// ToyDropZone: the spot the toy is built on (the "Drop Zone" object the assembly manager
// makes). It publishes its world position and a global dragging flag, notices the pointer over
// it while a part is dragged, and on a touch release there calls its onMouseUp listeners (the
// assembly manager's drop handler decides whether the dropped part is taken).
//
// While nothing is dragged the zone sits on the layer "Ignore Raycast", so presses pass through
// it to the parts; each drag frame puts it on the default layer, where the pointer's ray can
// reach it. Only touches are read for the release; the input system reports a held left mouse
// button as touch 0, so a mouse drops parts too.
#include "core/SceneEvent.h"
#include "core/Vec.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"

namespace tf {

class ToyDropZone : public Component {
 public:
  // Called on a touch release over the zone during a drag; listeners are added by code.
  SceneEvent<> onMouseUp;
  // Kept for the scene's sake; nothing reads it.
  Ref<Collider> MouseDragZone;
  // The drop zone whose first frame ran last.
  static Ref<ToyDropZone> self;

  static void Describe(TypeBuilder<ToyDropZone>& b);

  // World position of the zone whose first frame ran last.
  static Vec3 Position() { return position_; }
  // Whether a part is being dragged (false without a zone).
  static bool IsDragging();
  // Sets the flag of `self` and puts its object on the default layer while dragging, on
  // "Ignore Raycast" otherwise.
  static void SetIsDragging(bool value);

  bool isDragging() const { return isDragging_; }
  bool hover() const { return hover_; }

  void Start() override;
  void Update() override;
  void OnMouseEnter() override;
  void OnMouseExit() override;

 private:
  bool isDragging_ = false;
  bool hover_ = false;  // the pointer came over the zone during a drag and has not left
  static Vec3 position_;
};

}  // namespace tf
