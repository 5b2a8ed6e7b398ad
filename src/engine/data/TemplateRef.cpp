/*
 * Turns a template reference in scene data into a handle to an object, and back. Loading checks
 * the JSON's shape, has the context load the template, then keeps its root or the object found
 * inside it by id. Saving asks the context to describe the stored handle.
 */
#include "engine/data/TemplateRef.h"

#include "engine/data/SceneFile.h"
#include "engine/data/TypeBuilder.h"
#include "engine/types/Json.h"

namespace tf {

bool FieldKind<TemplateRef>::Load(const Json& j, TemplateRef& v, LoadContext& ctx,
                                  const std::string& p) {
  if (j.is_null()) {
    v.root.Reset();
    return true;
  }
  constexpr const char* kExpected =
      "expected {\"template\": \"<path>\"}, {\"template\": \"<path>\", \"object\": \"<id>\"} or "
      "null";
  if (!j.is_object() || !j.contains("template") || !j["template"].is_string()) {
    return ctx.Fail(p, kExpected);
  }
  // Runs before the template is loaded, so a misspelt key such as "objct" fails at its own path
  // instead of quietly giving the root.
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() != "template" && it.key() != "object")
      return ctx.Fail(JsonChild(p, it.key()), "unknown key (use template, object)");
  }
  const std::string& path = j["template"].get_ref<const std::string&>();
  const HandleId root = ctx.LoadTemplate(path, JsonChild(p, "template"));
  if (!root) return false;
  if (!j.contains("object")) {
    v.root = Ref<SceneObject>::FromId(root);
    return true;
  }
  const Json& idJson = j["object"];
  const std::string op = JsonChild(p, "object");
  if (!idJson.is_string() || idJson.get_ref<const std::string&>().empty()) {
    return ctx.Fail(op, std::string("expected the id of an object in the template, got ") +
                            (idJson.is_string() ? "an empty string" : JsonKindName(idJson)));
  }
  const std::string& id = idJson.get_ref<const std::string&>();
  auto* rootObject =
      static_cast<SceneObject*>(HandleTable::Get().Resolve(root, HandleTable::Kind::Object));
  // A root that does not resolve ends like an unknown id: object stays null and the load fails at
  // "object".
  SceneObject* object = rootObject ? FindTemplateObject(*rootObject, id) : nullptr;
  if (!object)
    return ctx.Fail(op, "template \"" + path + "\" has no object with id \"" + id + "\"");
  // Every failure returns before v is touched, so a refused value leaves the old reference.
  v.root = Ref<SceneObject>::FromId(object->handle());
  return true;
}

void FieldKind<TemplateRef>::Save(const TemplateRef& v, SaveContext& ctx, Json& out) {
  out = ctx.TemplateOf(v.root.id());
}

}  // namespace tf
