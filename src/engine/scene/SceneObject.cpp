/*
 * Builds an object with its handle and built-in transform, adds components and switches activity.
 * Adding a component by type ends in Attach, which links it to this object, stores it and then
 * tells the scene. Activity depends on the flags of the object and its ancestors.
 */
#include "engine/scene/SceneObject.h"

#include "core/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace tf {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
  handle_ = HandleTable::Get().Allocate(this, HandleTable::Kind::Object, scene.handleTag());
  // The transform is a member that never goes through Attach, so its owner, type, handle and
  // lifecycle flags are set here.
  transform_.object_ = this;
  transform_.type_ = &ComponentRegistry::TypeOf<Transform>();
  transform_.handle_ =
      HandleTable::Get().Allocate(&transform_, HandleTable::Kind::Component, scene.handleTag());
  transform_.awoken_ = true;
  transform_.started_ = true;
}

SceneObject::~SceneObject() {
  // Components go first: their destructors may still look at the object.
  components_.clear();
  if (handle_) HandleTable::Get().Free(handle_);
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer >= Layers::kCount) {
    Log::Error("Layer {0} out of range on {1}", layer, name_);
    return;
  }
  // A refused layer leaves the old one in place.
  layer_ = layer;
}

bool SceneObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent_) {
    if (!t->object_->activeSelf_) return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  // Read before the flag changes, since the walk includes this object's own flag.
  const bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  scene_->HierarchyActivityChanged(*this, wasActive);
}

Component* SceneObject::AddComponent(const ComponentType& type) {
  if (!type.create) {
    Log::Error("Component type {0} cannot be added by name", type.name);
    return nullptr;
  }
  std::unique_ptr<Component> c = type.create();
  Component* raw = c.get();
  Attach(std::move(c), type);
  return raw;
}

void SceneObject::Attach(std::unique_ptr<Component> c, const ComponentType& type) {
  Component* raw = c.get();
  // Owner, type and handle must be set before ComponentAdded receives the component.
  raw->object_ = this;
  raw->type_ = &type;
  raw->handle_ =
      HandleTable::Get().Allocate(raw, HandleTable::Kind::Component, scene_->handleTag());
  components_.push_back(std::move(c));
  scene_->ComponentAdded(*raw);
}

}  // namespace tf
