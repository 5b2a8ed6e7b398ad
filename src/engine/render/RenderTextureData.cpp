/*
 * Reads and writes render texture fields through a plain record that both directions share. Load
 * fills the record first and builds the texture from it afterwards, because a texture takes its
 * descriptor only at construction. Save copies a texture's settings back into such a record.
 */
#include "engine/render/RenderTextureData.h"

#include "engine/data/TypeBuilder.h"
#include "engine/types/Json.h"

namespace tf {

namespace {
// What scene data says about a template texture, read and written as one value record.
struct RenderTextureTemplate {
  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  RenderTextureDescriptor descriptor;

  // A field added here also needs a copying line in both Load and Save, or its value is lost
  // between record and texture.
  static void Describe(TypeBuilder<RenderTextureTemplate>& b) {
    using T = RenderTextureTemplate;
    b.Field("name", &T::name)
        .Field("filterMode", &T::filterMode)
        .Field("wrapMode", &T::wrapMode)
        .Field("descriptor", &T::descriptor);
  }
};
}  // namespace

bool FieldKind<std::shared_ptr<RenderTexture>>::Load(const Json& j,
                                                     std::shared_ptr<RenderTexture>& v,
                                                     LoadContext& ctx, const std::string& p) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  if (!j.is_object()) {
    return ctx.Fail(
        p, std::string("expected a render texture object or null, got ") + JsonKindName(j));
  }
  RenderTextureTemplate t;
  // On failure v is still untouched, so the field keeps what it held before.
  if (!FieldKind<RenderTextureTemplate>::Load(j, t, ctx, p)) return false;
  // The descriptor's own description holds its sizes and format to what a device makes.
  auto texture = std::make_shared<RenderTexture>(t.descriptor);
  texture->name = t.name;
  texture->filterMode = t.filterMode;
  texture->wrapMode = t.wrapMode;
  v = std::move(texture);
  return true;
}

void FieldKind<std::shared_ptr<RenderTexture>>::Save(const std::shared_ptr<RenderTexture>& v,
                                                     SaveContext& ctx, Json& out) {
  if (!v) {
    out = nullptr;
    return;
  }
  // Only the settings are written; pixels and device storage are not, so a texture that was drawn
  // into saves the same as an unused one.
  RenderTextureTemplate t;
  t.name = v->name;
  t.filterMode = v->filterMode;
  t.wrapMode = v->wrapMode;
  t.descriptor = v->descriptor();
  FieldKind<RenderTextureTemplate>::Save(t, ctx, out);
}

}  // namespace tf
