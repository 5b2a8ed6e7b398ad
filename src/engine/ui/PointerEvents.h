#pragma once
// UI pointer handlers. A component implements the interfaces for the events it wants; the
// EventSystem delivers each event to every enabled component implementing it on the object that
// handles it: the graphic under the pointer or, when that object has no such handler, its
// nearest ancestor that has one (so a press on a button's label reaches the button).
//   down        the frame the pointer is pressed over the object
//   begin drag  the first frame the pointer is still held after the press (drag handlers only)
//   drag        every frame while the pointer stays held after the press, to the object that
//               took the press's drag, wherever the pointer is
//   up          the frame it is released, to the object that took the press
//   click       after up, when the release is over the same object that took the press
//   end drag    after click, to the object that was dragging
#include "core/Vec.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace tf {

struct PointerEventData {
  Vec2 position{0.0f};       // pixels, origin bottom-left
  Vec2 delta{0.0f};          // movement since the previous frame
  Vec2 pressPosition{0.0f};  // where the press began
  // The object that took the press: the one with a down handler, else the one with a click
  // handler; empty when neither was found.
  Ref<SceneObject> pointerPress;
  // The graphic's object that was under the pointer at the press.
  Ref<SceneObject> rawPointerPress;
  // The object that takes drag events for this press.
  Ref<SceneObject> pointerDrag;
  // The graphic's object under the pointer now (empty over nothing).
  Ref<SceneObject> pointerEnter;
  bool dragging = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace tf
