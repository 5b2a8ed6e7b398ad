#pragma once
// EventSystem: pointer hit-testing of user-interface graphics and delivery of the UI pointer
// events (PointerEvents.h), plus the frame's UI layout. AttachUi wires one to an engine:
//   Pointer phase     layout positions are brought up to date, the graphics under the pointer
//                     are found and the pointer events delivered
//   LateUpdate phase  layout, then size-change events
// Both work from the UI lists the event system keeps (UiFrame.h): the scene is not searched,
// and nothing is allocated, in a frame where the interface keeps its shape.
//
// Hit-testing: a graphic catches the pointer when it is enabled on an active object under an
// enabled Canvas, has raycastTarget set and a RectTransform whose rectangle contains the point,
// and no canvas group above it has blocksRaycasts off. Overlay canvases are tested in screen
// pixels; world-space canvases through the main camera's ray. The topmost hit comes first:
// overlay canvases above world-space ones, a higher canvas sortingOrder above a lower one, and
// within a canvas the later graphic in tree order (later sibling, or deeper) above the earlier.
// Only the topmost hit receives events: a graphic without handlers still stops the pointer
// from reaching what is below it.
#include <vector>

#include "core/Vec.h"
#include "engine/input/Fwd.h"
#include "engine/scene/Fwd.h"
#include "engine/ui/Fwd.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiFrame.h"

namespace tf {

class Engine;

// One graphic under a point; the pointers are valid during the current call only.
struct UiHit {
  Graphic* graphic = nullptr;
  Vec2 localPoint{0.0f};  // in the graphic's RectTransform space
};

class EventSystem {
 public:
  explicit EventSystem(Scene& scene);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The event system AttachUi made for the scene, or null.
  static EventSystem* Of(Scene& scene);
  // The one of the current context's scene (Context.h), or null.
  static EventSystem* current();

  // Every graphic that catches the pointer at a screen point, topmost first. Layout positions
  // are brought up to date first.
  std::vector<UiHit> RaycastAll(Vec2 screen);
  // The object of the topmost one, or null.
  SceneObject* Raycast(Vec2 screen);
  // Whether the topmost graphic at the point belongs to a GameInputShield (on its object or an
  // ancestor): a press there is kept from the game.
  bool ShieldsGameAt(Vec2 screen);

  // Whether a graphic caught the pointer at this frame's pointer position.
  bool pointerOverUi() const { return overUi_; }
  // Whether the press being held (or the last one) began over a graphic.
  bool pressStartedOnUi() const { return pressOnUi_; }
  bool pressActive() const { return pressActive_; }
  // The state of the current (or last) press.
  const PointerEventData& pointer() const { return data_; }

  // Frame work; AttachUi calls these in their phases, with the engine's own input.
  void ProcessPointer(const InputSystem& in);
  void RunLayout();

  // The UI lists hit-testing and layout work from.

 private:
  // Calls visit(hit) for every graphic that catches the pointer at the screen point, topmost
  // first, until visit returns false. The lists must be up to date.
  template <typename Visit>
  void ForEachHit(Vec2 screen, Visit visit);
  void BeginPress(SceneObject* hit);
  void EndPress(SceneObject* hit, bool allowClick);

  Scene& scene_;
  UiFrame& frame_;  // the scene's UI lists, shared with its batch builder
  PointerEventData data_;
  std::vector<Ref<Component>> targets_;  // storage for the receivers of one delivery
  bool overUi_ = false;
  bool pressActive_ = false;
  bool pressOnUi_ = false;
};

// Makes the event system of the engine's scene and hooks it into the Pointer and LateUpdate
// phases, and gives the engine's input system its press shield (ShieldsGameAt). It lives as long as
// the engine. A scene has one: attaching again returns it.
EventSystem& AttachUi(Engine& engine);

// Whether a UI graphic of the scene is under the pointer this frame (false without an event
// system); without a scene, the current context's.
bool IsPointerOverUi(Scene& scene);
bool IsPointerOverUi();

}  // namespace tf
