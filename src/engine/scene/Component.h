#pragma once
// Component: the base of everything placed on a scene object. The frame loop calls its hooks:
//   Awake       created: when its object is first active in the hierarchy (never for an object
//               that is never activated)
//   OnEnable    each time it becomes enabled on an active object
//   Start       first frame: before its first Update, pointer callback or fixed step;
//               ancestors before descendants
//   Update      every frame while enabled on an active object
//   FixedUpdate after each fixed physics step
//   OnDisable   when it is disabled or its object is deactivated
//   OnDestroy   when it is destroyed (only if it was ever created)
//   OnMouse*    pointer events through the object's collider
//   OnValidate  only in the editing tool, never in play
#include <string>
#include <vector>

#include "core/Handle.h"
#include "core/Routine.h"
#include "engine/scene/Fwd.h"
#include "engine/scene/Ref.h"

namespace tf {

class Component : public RoutineOwner {
 public:
  Component() = default;
  virtual ~Component();

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  const std::string& name() const;
  HandleId handle() const { return handle_; }
  const ComponentType& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // True once its first-frame hook has run; no per-frame or pointer callback reaches it before.
  bool started() const { return started_; }

  // Routines run on this component and stop when its object is deactivated or destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  template <typename T>
  T* GetComponent() const;

  // Hooks; see the top of this file.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnValidate() {}
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseUp() {}
  virtual void OnMouseEnter() {}
  virtual void OnMouseExit() {}
  virtual void OnMouseOver() {}

  // The id the component had in the scene data it came from (kept for saving).
  std::string dataId;

  // Instancing scratch: the copy of this component in the clone being made.
  uint64_t CloneEpoch() const { return cloneEpoch_; }
  HandleId CloneId() const { return cloneId_; }

 private:
  friend class Scene;
  friend class SceneObject;
  SceneObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  HandleId handle_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyRequested_ = false;
  int updateSlot_ = -1;
  int fixedSlot_ = -1;
  mutable uint64_t cloneEpoch_ =
      0;  // instancing scratch: this component's copy in the running clone
  mutable HandleId cloneId_;
};

}  // namespace tf
// Component::GetComponent is defined at the end of SceneObject.h. The registry comes with every
// component, so a type's field description can name the component types it refers to.
#include "engine/scene/ComponentType.h"  // IWYU pragma: export
