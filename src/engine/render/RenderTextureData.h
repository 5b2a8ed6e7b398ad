#pragma once
// Render textures in scene data: a field holding std::shared_ptr<RenderTexture> is a template
// texture written in place, with its whole format, or null:
//
//   {"name": "Paint buffer", "filterMode": "Bilinear", "wrapMode": "Clamp",
//    "descriptor": {"width": 512, "height": 512, "colorFormat": "ARGBHalf", ...}}
//
// Every descriptor field may be left out and keeps its default (RenderTextureDescriptor).
// The texture read is a template only: it gets no storage until code creates it, and code that
// stamps out textures of its format copies descriptor(). Instancing shares the one template.
#include <memory>

#include "engine/data/Enum.h"
#include "engine/render/RenderTexture.h"
#include "engine/types/TypeDesc.h"

namespace tf {

template <>
struct EnumNames<FilterMode> {
  static constexpr EnumEntry<FilterMode> entries[] = {{FilterMode::Point, "Point"},
                                                      {FilterMode::Bilinear, "Bilinear"},
                                                      {FilterMode::Trilinear, "Trilinear"}};
};
template <>
struct EnumNames<TextureWrapMode> {
  using W = TextureWrapMode;
  static constexpr EnumEntry<W> entries[] = {{W::Repeat, "Repeat"},
                                             {W::Clamp, "Clamp"},
                                             {W::Mirror, "Mirror"},
                                             {W::MirrorOnce, "MirrorOnce"}};
};

// Defined in RenderTextureData.cpp.
template <>
struct FieldKind<std::shared_ptr<RenderTexture>> {
  static bool Load(const Json& j, std::shared_ptr<RenderTexture>& v, LoadContext& ctx,
                   const std::string& p);
  static void Save(const std::shared_ptr<RenderTexture>& v, SaveContext& ctx, Json& out);
};

}  // namespace tf
