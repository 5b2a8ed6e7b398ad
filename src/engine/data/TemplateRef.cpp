#include "engine/data/TemplateRef.h"

#include "engine/data/TypeBuilder.h"

namespace tf {

bool FieldKind<TemplateRef>::Load(const Json& j, TemplateRef& v, LoadContext& ctx,
                                  const std::string& p) {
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
Json FieldKind<TemplateRef>::Save(const TemplateRef& v, SaveContext& ctx) {
  return ctx.TemplateOf(v.root.id());
}

}  // namespace tf
