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
// Only enabled components past their first-frame hook receive them. A lifted finger hovers
// nothing; the mouse hovers whenever it was the last to move the pointer.
//
// The hit stays readable for the receivers (PointerEvents::Current().hit() and pressHit()), so
// a callback knows where it was touched without casting the ray again.
#include "core/Vec.h"
#include "engine/input/Fwd.h"
#include "engine/physics/Fwd.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace tf {

class Engine;

// Where the pointer's ray met a collider.
struct PointerHit {
  Ref<Collider> collider;  // empty when the pointer is over no collider
  Vec3 point{0.0f};        // world space
  Vec3 normal{0.0f};       // unit, world space, out of the surface
  float distance = 0.0f;
  Vec2 screenPosition{0.0f};  // the pointer, pixels from the bottom-left
};

class PointerEvents {
 public:
  // The current context's engine's (Context.h); an idle one (no hits, nothing pressed) when no
  // engine is current.
  static const PointerEvents& Current();
  // The engine's own, kept in its store.
  static PointerEvents& Of(Engine& engine);

  // One frame's callbacks into scene for the pointer state `in` sampled this frame: the ray
  // comes from the scene's main camera and meets the scene's colliders.
  void Dispatch(const InputSystem& in, Scene& scene);
  SceneObject* pressed() const { return pressed_.get(); }
  SceneObject* hovered() const { return hovered_.get(); }
  // This frame's hit under the pointer (its collider is empty when there is none or the
  // pointer is not over the screen).
  const PointerHit& hit() const { return hit_; }
  // The hit of the press that made the pressed object; kept after the release until the next
  // press, so OnMouseUp can read it too.
  const PointerHit& pressHit() const { return pressHit_; }

 private:
  Ref<SceneObject> pressed_, hovered_;
  PointerHit hit_, pressHit_;
};

// Wires the engine's own input system and pointer events into its frame loop: sampling at the
// start of the frame and the pointer events in their phase.
void AttachInput(Engine& engine);

}  // namespace tf
