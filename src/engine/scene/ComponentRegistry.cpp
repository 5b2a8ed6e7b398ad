// The registry of component types that scene data can name.
#include <string>
#include <unordered_map>

#include "engine/scene/ComponentType.h"

namespace tf {

struct ComponentRegistry::Names {
  std::unordered_map<std::string, ComponentType*> map;
};

ComponentRegistry::ComponentRegistry() : byName_(std::make_unique<Names>()) {}
// Defined here, where Names is complete, because unique_ptr needs the full type to delete it.
ComponentRegistry::~ComponentRegistry() = default;

ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry registry;
  return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_->map.find(std::string(name));
  return it == byName_->map.end() ? nullptr : it->second;
}

void ComponentRegistry::Name(ComponentType& t, std::string name) {
  // The old key goes first, or Find would still answer to it after a rename. A name already held
  // by another type is taken over by t.
  if (!t.name.empty()) byName_->map.erase(t.name);
  t.name = name;
  t.desc.name = name;
  byName_->map[std::move(name)] = &t;
}

}  // namespace tf
