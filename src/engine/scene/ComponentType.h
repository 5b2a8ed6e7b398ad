#pragma once
// What the engine knows about a kind of component: its scene-data name, how to make one, which
// hooks it overrides (so the frame loop only visits components with work to do) and the
// description of its fields that loading, saving and instancing share.
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/scene/Fwd.h"
#include "engine/types/TypeDesc.h"

namespace tf {

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::unique_ptr<Component> (*create)() = nullptr;
  bool hasUpdate = false;
  bool hasFixedUpdate = false;
  TypeDesc desc;
};

class ComponentRegistry {
 public:
  ComponentRegistry();
  ~ComponentRegistry();
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  static ComponentRegistry& Get();

  // Registers T under a scene-data name and reads its field description from T::Describe,
  // when T has one. Registering a type again only renames it.
  template <typename T>
  ComponentType& Register(std::string name);

  const ComponentType* Find(std::string_view name) const;
  const std::vector<const ComponentType*>& All() const { return ordered_; }

  // The type record of T, made on first use (types added by code need no registration).
  template <typename T>
  static ComponentType& TypeOf();

 private:
  // Gives t the scene-data name, dropping its old one (ComponentRegistry.cpp, where the lookup
  // table is: its hash map stays out of every component header).
  void Name(ComponentType& t, std::string name);

  struct Names;
  std::unique_ptr<Names> byName_;
  std::vector<const ComponentType*> ordered_;
};

namespace detail {
// A hook counts as overridden when name lookup in T finds it outside Component itself.
template <typename T>
constexpr bool OverridesUpdate() {
  return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
}
template <typename T>
constexpr bool OverridesFixedUpdate() {
  return !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
}
template <typename T>
concept Describable = requires(TypeBuilder<T>& b) {
  T::Describe(b);
};
}  // namespace detail

template <typename T>
ComponentType& ComponentRegistry::TypeOf() {
  static ComponentType* type = [] {
    auto* t = new ComponentType();  // lives for the whole run, like the type itself
    t->type = typeid(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      t->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    }
    t->hasUpdate = detail::OverridesUpdate<T>();
    t->hasFixedUpdate = detail::OverridesFixedUpdate<T>();
    if constexpr (detail::Describable<T>) {
      TypeBuilder<T> b(t->desc);
      T::Describe(b);
    }
    return t;
  }();
  return *type;
}

template <typename T>
ComponentType& ComponentRegistry::Register(std::string name) {
  ComponentType& t = TypeOf<T>();
  if (t.name.empty()) ordered_.push_back(&t);
  Name(t, std::move(name));
  return t;
}

}  // namespace tf
