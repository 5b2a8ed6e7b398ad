#pragma once
// Scene: owns every scene object and runs the component hooks for the frame loop.
//
// Sections: creating and instancing; destroying (deferred to the end of the frame); finding;
// frame phases (called by Engine); activation bookkeeping.
//
// A scene is either playing (hooks run) or in edit mode (the editing tool: objects and their
// fields exist, but no hook other than OnValidate ever runs).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Assert.h"
#include "core/Function.h"
#include "core/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/FrameClock.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/ServiceStore.h"
#include "engine/scene/Transform.h"

namespace tf {

class Scene {
 public:
  explicit Scene(bool playing = true);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  bool playing() const { return playing_; }
  // Unique for every scene made in this run (never reused, unlike an address).
  uint64_t serial() const { return serial_; }
  // What every handle issued in this scene carries (never 0, so an empty handle is nobody's).
  uint32_t handleTag() const { return static_cast<uint32_t>(serial_ % 0xFFFFFFFFu) + 1u; }
  // Whether id was issued for an object or component of this scene. Operations of the scene
  // refuse handles of another one: an invariant check in checked builds, no effect (or a null
  // result) otherwise.
  bool Owns(HandleId id) const { return id && id.scene == handleTag(); }
  // What ref names, when it is this scene's and still exists; null otherwise.
  template <typename T>
  T* Resolve(const Ref<T>& ref) const;
  // fn runs when the scene is destroyed, after its objects are gone (code that keeps things for
  // the scene's sake, such as the data loader's per-scene records, lets them go there).
  void OnTeardown(Function<void()> fn) { teardown_.push_back(std::move(fn)); }
  FrameClock& clock() { return clock_; }
  const FrameClock& clock() const { return clock_; }
  RoutineScheduler& routines() { return routines_; }
  // The per-scene state of the services above the scene layer (see ServiceStore.h).
  ServiceStore& services() { return services_; }
  const ServiceStore& services() const { return services_; }

  // --- Creating and instancing ---
  // An empty object, active, under parent (a root when null).
  SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
  // A root object the scene is not yet told about: no hook runs for it (or anything added to it)
  // until Activate. The scene-data loader builds a whole file this way before anything wakes.
  SceneObject* CreateObjectUnactivated(std::string name);
  // Puts each child of links, a root made by CreateObjectUnactivated, under its parent, at the
  // end of the parent's children in the order of links, keeping its local pose. One pass over
  // the roots for all of them, where SetParent would search the roots once per child. The
  // links make no cycle and name each child once (the loader has checked).
  void ParentUnactivated(const std::vector<std::pair<SceneObject*, SceneObject*>>& links);
  // Deep copy of original's tree. References inside the tree point at the copies, others are
  // kept. The copy is named after the original plus "(Clone)" and gets the original's local
  // pose under parent (its world pose when parent is null).
  SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
  SceneObject* Instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                           Transform* parent = nullptr);
  template <typename T>
  T* Instantiate(const T& component, Transform* parent = nullptr);

  // --- Destroying: carried out at the end of the frame; until then everything still works ---
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  // Destroys now, without hooks; only for the scene-data loader undoing a failed load. The list
  // form takes a whole load's objects at once (one pass over the scene's objects for all of
  // them); an object listed after an ancestor has already gone with it.
  void DestroyImmediateUnchecked(SceneObject* object);
  void DestroyImmediateUnchecked(const std::vector<SceneObject*>& objects);

  // --- Finding (active objects only, creation order) ---
  SceneObject* Find(std::string_view nameOrPath) const;
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  const std::vector<Transform*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }
  // Every live object in creation order.
  std::vector<SceneObject*> AllObjects() const;

  // A hidden, inactive root under which loaded templates wait to be instanced.
  Transform& templateRoot();
  // Whether t is that root (false while the scene has none; asking makes none).
  bool IsTemplateRoot(const Transform& t) const {
    return templateRoot_ && &templateRoot_->transform() == &t;
  }

  // User layers (index -> name) that scene files loaded into this scene declare, so saving
  // writes each declaration back even when only a template, or nothing, uses it.
  std::map<int, std::string> declaredLayers;

  // --- Frame phases, in frame order (Engine calls these) ---
  void RunStartPhase();
  void RunFixedUpdate();
  void RunUpdate();
  void FlushDestroyed();

  // Activates objects the loader built while the scene was not yet told about them.
  void Activate(SceneObject& root);

  // --- Bookkeeping used by SceneObject, Component and Transform ---
  void HierarchyActivityChanged(SceneObject& object, bool wasActive);
  void ComponentEnabledChanged(Component& c);
  void ComponentAdded(Component& c);
  bool destroyPending() const { return !destroyQueue_.empty(); }
  // Moves on whenever an object changes parent or sibling place, so lists kept in tree order
  // (the UI's) know to rebuild without searching the scene every frame.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  // Moves on whenever objects wake or go to sleep (made active or inactive, made or destroyed)
  // or a component is added to or destroyed on an active object: the frames in which the scene
  // sets things up or takes them down, as opposed to steady play.
  uint64_t lifecycleVersion() const { return lifecycleVersion_; }

 private:
  friend class Transform;
  friend class SceneObject;
  SceneObject* NewObject(std::string name);
  // Owns(id), else an invariant failure, or in an unchecked build a logged refusal naming it.
  bool Accepts(HandleId id, std::string_view name) const;
  void Awaken(SceneObject& o);  // subtree now active: Awake / OnEnable / queue Start
  void Sleep(SceneObject& o);   // subtree now inactive: OnDisable, stop routines
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  // Takes c off the per-frame update and fixed-step lists (a no-op for lists it is not on).
  void Unschedule(Component& c);
  void DestroyNow(SceneObject& o);
  void DestroyComponentNow(Component& c);
  void ReleaseObject(SceneObject& o);
  SceneObject* CloneTree(const SceneObject& src, uint64_t epoch, std::vector<SceneObject*>& made);
  void CopyTreeFields(const SceneObject& src, uint64_t epoch);
  static void Compact(std::vector<Component*>& list, bool fixed);

  // First, so it is destroyed last: after every object and component of the scene.
  ServiceStore services_;
  bool playing_;
  uint64_t serial_;
  std::vector<Function<void()>> teardown_;
  bool tearingDown_ = false;
  FrameClock clock_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Transform*> roots_;
  SceneObject* templateRoot_ = nullptr;
  std::vector<HandleId> startQueue_;
  std::vector<Component*> updateList_, fixedList_;
  bool updateDirty_ = false, fixedDirty_ = false;
  std::vector<HandleId> destroyQueue_;
  uint64_t hierarchyVersion_ = 0;
  uint64_t lifecycleVersion_ = 0;
  // Scratch storage kept between frames so activation walks and the start phase do not allocate.
  struct WalkRange;
  std::vector<Component*> walkComponents_;
  std::vector<Transform*> walkChildren_;
  std::vector<HandleId> startBatchScratch_;
  std::vector<std::pair<uint64_t, Component*>> startDueScratch_;
  static uint64_t cloneEpoch_;
};

template <typename T>
T* Scene::Instantiate(const T& component, Transform* parent) {
  SceneObject* copy = Instantiate(component.object(), parent);
  return copy ? copy->template GetComponent<T>() : nullptr;
}

template <typename T>
T* Scene::Resolve(const Ref<T>& ref) const {
  if (!ref.id()) return nullptr;
  TF_ASSERT(Owns(ref.id()), "a handle of another scene used on this one");
  return Owns(ref.id()) ? ref.get() : nullptr;
}

template <typename T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  for (const auto& o : objects_) {
    if (!o->live_ || (!includeInactive && !o->activeInHierarchy())) continue;
    if (T* c = o->template GetComponent<T>()) return c;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& o : objects_) {
    if (!o->live_ || (!includeInactive && !o->activeInHierarchy())) continue;
    for (T* c : o->template GetComponents<T>())
      out.push_back(c);
  }
  return out;
}

}  // namespace tf
