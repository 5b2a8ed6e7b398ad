#pragma once
// SceneObject: a named node of the scene with a layer, an active flag, a transform, children
// (through the transform) and components.
#include <memory>
#include <string>
#include <vector>

#include "core/Handle.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fwd.h"
#include "engine/scene/Transform.h"

namespace tf {

class SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void SetLayer(int layer);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Activating runs Awake / OnEnable below it; deactivating runs OnDisable and stops routines.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  HandleId handle() const { return handle_; }
  // True once Destroy was asked for (the object still exists until the end of the frame).
  bool destroyRequested() const { return destroyRequested_; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args);
  // Adds a component of a registered type, default-constructed.
  Component* AddComponent(const ComponentType& type);

  // The first component that is a T (the transform included), or null.
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  // Depth first, this object first; inactive objects are skipped unless asked for.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The template file this object is the root of (set by the scene-data loader).
  std::string templatePath;
  // The id the object had in the scene data it came from (kept for saving).
  std::string dataId;

  // Instancing scratch: the copy of this object in the clone being made.
  uint64_t CloneEpoch() const { return cloneEpoch_; }
  HandleId CloneId() const { return cloneId_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  SceneObject(Scene& scene, std::string name);
  void Attach(std::unique_ptr<Component> c, const ComponentType& type);

  Scene* scene_;
  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyRequested_ = false;
  bool live_ = false;  // false while it is being built by instancing or loading
  HandleId handle_;
  mutable uint64_t cloneEpoch_ = 0;
  mutable HandleId cloneId_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <typename T, typename... Args>
T* SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  static_assert(!std::is_same_v<T, Transform>, "every object already has its transform");
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  Attach(std::move(c), ComponentRegistry::TypeOf<T>());
  return raw;
}

template <typename T>
T* SceneObject::GetComponent() const {
  if constexpr (std::is_same_v<T, Transform>) {
    return const_cast<Transform*>(&transform_);
  } else {
    if (auto* t = dynamic_cast<T*>(const_cast<Transform*>(&transform_))) return t;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
}

template <typename T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  if (auto* t = dynamic_cast<T*>(const_cast<Transform*>(&transform_))) out.push_back(t);
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (int i = 0; i < transform_.childCount(); ++i) {
    if (T* t = transform_.GetChild(i)->object().GetComponentInChildren<T>(includeInactive))
      return t;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* t : GetComponents<T>())
    out.push_back(t);
  for (int i = 0; i < transform_.childCount(); ++i) {
    auto more = transform_.GetChild(i)->object().GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

template <typename T>
T* SceneObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (T* c = t->object().GetComponent<T>()) return c;
  }
  return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

}  // namespace tf
