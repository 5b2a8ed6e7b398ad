/*
 * Moves a described object's fields between memory and JSON, driven by its field list and each
 * field's own load and save functions.
 */
#include "engine/types/TypeDesc.h"

#include <string>

#include "engine/types/DataContext.h"
#include "engine/types/Json.h"

namespace tf {

bool TypeDesc::LoadFields(void* self, const Json& in, LoadContext& ctx,
                          const std::string& pointer) const {
  if (!in.is_object()) {
    return ctx.Fail(pointer, std::string("expected an object, got ") + JsonKindName(in));
  }
  for (auto it = in.begin(); it != in.end(); ++it) {
    const std::string p = JsonChild(pointer, it.key());
    const FieldDesc* f = FindField(it.key());
    if (!f) return ctx.Fail(p, name.empty() ? "unknown field" : "unknown field of " + name);
    if (!f->load) return ctx.Fail(p, "this field cannot be set from scene data");
    // Fields loaded before a failure keep their new values; nothing is rolled back.
    if (!f->load(self, it.value(), ctx, p)) return false;
  }
  // Runs last, so the check sees all the loaded values together.
  return !check || check(self, ctx, pointer);
}

Json TypeDesc::SaveFields(const void* self, SaveContext& ctx) const {
  Json out;
  SaveFields(self, ctx, out);
  return out;
}

void TypeDesc::SaveFields(const void* self, SaveContext& ctx, Json& out) const {
  out = Json::object();
  // A field without a save function gets no key at all, not a null.
  for (const FieldDesc& f : fields)
    if (f.save) f.save(self, ctx, out[f.name]);
}

}  // namespace tf
