#pragma once
// Template references: a field naming a template file, {"template": "templates/box.json"}, an
// object inside one, {"template": "templates/robot.json", "object": "robot.arm"} (the id the
// object has in that file), or null. The template is loaded once per path per scene and waits,
// inactive, under Scene::templateRoot(); game code copies the named object and its subtree with
// Scene::Instantiate(*ref.get()).
#include <string>

#include "engine/scene/Ref.h"
#include "engine/types/JsonFwd.h"
#include "engine/types/TypeDesc.h"

namespace tf {

struct TemplateRef {
  Ref<SceneObject> root;

  SceneObject* get() const { return root.get(); }
  explicit operator bool() const { return static_cast<bool>(root); }
};

// Defined in TemplateRef.cpp.
template <>
struct FieldKind<TemplateRef> {
  static bool Load(const Json& j, TemplateRef& v, LoadContext& ctx, const std::string& p);
  static void Save(const TemplateRef& v, SaveContext& ctx, Json& out);
};

}  // namespace tf
