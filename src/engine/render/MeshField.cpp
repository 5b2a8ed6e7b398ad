// The mesh field kind (MeshFilter.h): null, a primitive by name or a mesh asset. Kept apart
// from MeshFilter.cpp so describing the filter does not compile the JSON library.
#include <memory>
#include <string>

#include "engine/data/TypeBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/types/Json.h"

namespace tf {

namespace {
bool LoadPrimitive(const Json& name, std::shared_ptr<Mesh>& v, LoadContext& ctx,
                   const std::string& pointer) {
  if (!name.is_string()) return ctx.Fail(pointer, "expected the name of a primitive mesh");
  std::shared_ptr<Mesh> m = Primitives::Find(name.get_ref<const std::string&>());
  if (!m) {
    return ctx.Fail(pointer, "unknown primitive mesh \"" + name.get<std::string>() +
                                 "\" (box, sphere, cylinder, capsule, cone, torus, quad)");
  }
  v = std::move(m);
  return true;
}
}  // namespace

bool FieldKind<std::shared_ptr<Mesh>>::Load(const Json& j, std::shared_ptr<Mesh>& v,
                                            LoadContext& ctx, const std::string& pointer) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  if (j.is_string()) return LoadPrimitive(j, v, ctx, pointer);
  if (j.is_object() && j.size() == 1 && j.contains("primitive"))
    return LoadPrimitive(j["primitive"], v, ctx, JsonChild(pointer, "primitive"));
  if (j.is_object() && j.size() == 1 && j.contains("asset") && j["asset"].is_string()) {
    const std::string& path = j["asset"].get_ref<const std::string&>();
    std::shared_ptr<const void> a = ctx.LoadAsset(path, typeid(Mesh), JsonChild(pointer, "asset"));
    if (!a) return false;
    // Mesh assets are shared and treated as read-only, like primitives.
    v = std::const_pointer_cast<Mesh>(std::static_pointer_cast<const Mesh>(a));
    if (v->sourcePath.empty()) v->sourcePath = path;
    return true;
  }
  return ctx.Fail(pointer,
                  "expected a primitive name, {\"primitive\": name}, {\"asset\": path} or null");
}

void FieldKind<std::shared_ptr<Mesh>>::Save(const std::shared_ptr<Mesh>& v, SaveContext&,
                                            Json& out) {
  if (v && Primitives::Find(v->name) == v) {
    out = Json::object();
    out["primitive"] = v->name;
  } else if (v && !v->sourcePath.empty()) {
    out = Json::object();
    out["asset"] = v->sourcePath;
  } else {
    out = nullptr;  // none, or made in code: nothing in the data can name it
  }
}

}  // namespace tf
