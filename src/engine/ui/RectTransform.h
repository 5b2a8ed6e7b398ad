#pragma once
// RectTransform: the rectangle of a user-interface object, placed inside its parent's rectangle
// by anchors. It sits beside the object's Transform and drives the Transform's local x and y
// (z, rotation and scale stay the object's own).
//
// Sections: fields; anchored position; rectangle and corners; layout (called by the UI layout
// pass); size-change event.
//
// Layout model:
// - The parent rectangle is the rectangle of the parent object's RectTransform. An object whose
//   parent has none (the root of a world-space canvas) is sized by sizeDelta alone and placed by
//   its Transform.
// - anchorMin / anchorMax are fractions of the parent rectangle; the rectangle's size is
//   parentSize * (anchorMax - anchorMin) + sizeDelta, so equal anchors give a fixed size and
//   anchors 0..1 stretch with the parent.
// - anchoredPosition is the pivot's offset from the anchor reference point, which is the point
//   of the anchor box at the pivot's fraction. It is read from and written to the Transform at
//   once, so moving the Transform (its world position, say) moves the anchored position too.
// - When the parent rectangle or the anchors or pivot change, the next layout moves the object
//   so that its anchored position is kept.
// - The root of a screen-space overlay canvas covers the screen's safe area (Screen.h): its size
//   is the safe area's size divided by the canvas's scale (Canvas.h) and a world position on it
//   is a screen pixel.
// - rect() is computed from the fields on every call, so it is always current; the positions
//   the Transform holds are brought up to date by the layout pass (in the frame's layout phase,
//   before pointer hit-testing and before drawing) and by ForceUpdate(), which
//   GetWorldCorners() calls.
// - While enabled on an active object it is listed with the UI registry (UiRegistry.h), which
//   is how the layout pass finds the interface without searching the scene.
#include <array>

#include "core/SceneEvent.h"
#include "core/Vec.h"
#include "engine/scene/Component.h"
#include "engine/types/TypeDesc.h"
#include "engine/ui/Fwd.h"
#include "engine/ui/Rect.h"

namespace tf {

enum class RectAxis { Horizontal, Vertical };

class RectTransform final : public Component {
 public:
  ~RectTransform() override;

  // --- Fields (scene data) ---
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100.0f, 100.0f};

  static void Describe(TypeBuilder<RectTransform>& b);

  // --- Anchored position ---
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);

  // --- Rectangle and corners ---
  // The rectangle in the object's local space, relative to the pivot.
  Rect rect() const;
  // World corners: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> GetWorldCorners();
  // Sets sizeDelta so the rectangle has this size along the axis with the current anchors.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // The parent object's RectTransform, or null.
  RectTransform* parentRect() const;
  // True for the root of a screen-space overlay canvas, which the screen sizes and places.
  bool drivenByScreen() const;

  // Places the Transform by the anchored position from scene data (or 0 for one made by code);
  // from then on the Transform is what holds the position.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // --- Layout ---
  // Brings the Transforms of the ancestors and of this object up to date (no events).
  void ForceUpdate();
  // Places this object in its parent's current rectangle (parents must be placed first).
  void ApplyLayout();
  // ApplyLayout with what it depends on already known: the parent object's rectangle (null
  // when the parent has no RectTransform) and, when this is the root of an overlay canvas,
  // that canvas (else null). Returns the rectangle, equal to rect(). The frame's layout pass
  // places each rectangle once from its parent's this way.
  Rect ApplyLayoutIn(const Rect* parent, const Canvas* screenCanvas);
  // True (once) when the size differs from the one seen at the previous call; the first call
  // counts as a change.
  bool TakeSizeChange();
  // The same for a size the caller has just computed (equal to rect().size()).
  bool TakeSizeChange(Vec2 size);

  // --- Size-change event ---
  // Raised by the layout pass, after every rectangle has been placed, when this rectangle's
  // width or height differs from what the previous layout saw (and on its first layout).
  SceneEvent<> onSizeChanged;

 private:
  friend struct UiRegistryAccess;
  Vec2 AnchorReference() const;
  Vec2 AnchorReferenceIn(const Rect* parent) const;
  void Bind(Vec2 reference);
  HandleId ParentId() const;
  // The anchor reference the Transform's local position is measured from right now.
  Vec2 CurrentBase() const;

  // The anchored position from scene data, applied at the first layout; afterwards it follows
  // the Transform.
  Vec2 anchoredData_{0.0f, 0.0f};
  bool bound_ = false;
  Vec2 boundReference_{0.0f, 0.0f};  // the anchor reference the Transform is placed against
  HandleId boundParent_;             // the parent object when it was placed
  bool hasSize_ = false;
  Vec2 lastSize_{0.0f, 0.0f};
  int registrySlot_ = -1;
};

// An empty object with a RectTransform, under parent (a root when null).
SceneObject* CreateUiObject(Scene& scene, std::string name, Transform* parent = nullptr);

}  // namespace tf
