#pragma once
// Template references: a field naming a template file, {"template": "templates/box.json"} or
// null. The template is loaded once per path per scene and waits, inactive, under
// Scene::templateRoot(); game code copies it with Scene::Instantiate(*ref.get()).
#include "engine/data/FieldKinds.h"
#include "engine/data/TypeDesc.h"
#include "engine/scene/Ref.h"

namespace tf {

struct TemplateRef {
  Ref<SceneObject> root;

  SceneObject* get() const { return root.get(); }
  explicit operator bool() const { return static_cast<bool>(root); }
};

template <>
struct FieldKind<TemplateRef> {
  static bool Load(const Json& j, TemplateRef& v, LoadContext& ctx, const std::string& p) {
    if (j.is_null()) {
      v.root.Reset();
      return true;
    }
    if (!j.is_object() || j.size() != 1 || !j.contains("template") || !j["template"].is_string()) {
      return ctx.Fail(p, "expected {\"template\": \"<path>\"} or null");
    }
    const HandleId root =
        ctx.LoadTemplate(j["template"].get_ref<const std::string&>(), JsonChild(p, "template"));
    if (!root) return false;
    v.root = Ref<SceneObject>::FromId(root);
    return true;
  }
  static Json Save(const TemplateRef& v, SaveContext& ctx) { return ctx.TemplateOf(v.root.id()); }
};

}  // namespace tf
