#pragma once
// Render assets in scene data. A field holding std::shared_ptr<Shader>, <Texture2D>,
// <Texture> or <Material> is written {"asset": "<path inside the assets folder>"} or null and
// is loaded through the data layer's asset loaders, once per path and shared.
// RegisterRenderAssetLoaders() installs the loaders (idempotent) for shaders (Shader.h), images
// (PNG and whatever stb_image reads) and material files:
//
//   {"shader": "shaders/lit.json", "name": "Pin", "renderQueue": 2000,
//    "properties": {"_Color": [1, 0, 0, 1], "_Progress": 0.5, "_MainTex": "textures/wood.png"}}
//
// Material values are read as the shader declares the property; undeclared ones by their JSON
// kind (number: float, array: vector, string: texture). A texture value is a path or one of
// the built-ins "white", "black", "gray"; null clears it.
//
// A material field may instead hold {"shader": {"asset": "<shader path>"}}: a material of its
// own, not shared, made from that shader at its defaults. A material made in code from a
// shader file is saved that way (its values are not kept).
//
// A sprite field names an image (the sprite covers all of it, pivot in the middle, 100 pixels
// per unit) or a sprite file: {"texture": "textures/ui.png", "rect": [x, y, w, h],
// "pivot": [0.5, 0.5], "pixelsPerUnit": 100}.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/types/JsonFwd.h"
#include "engine/types/TypeDesc.h"

namespace tf {

void RegisterRenderAssetLoaders();

namespace detail {
template <typename T>
concept RenderAsset = std::is_same_v<T, Shader> || std::is_same_v<T, Texture2D> ||
    std::is_same_v<T, Texture> || std::is_same_v<T, Material> || std::is_same_v<T, Sprite>;

// The asset kind a field loads: a Texture field loads images.
template <typename T>
using LoadedAs = std::conditional_t<std::is_same_v<T, Texture>, Texture2D, T>;

inline const std::string& AssetPathOf(const Shader& s) {
  return s.path();
}
inline const std::string& AssetPathOf(const Texture& t) {
  return t.assetPath;
}
inline const std::string& AssetPathOf(const Material& m) {
  return m.assetPath;
}
inline const std::string& AssetPathOf(const Sprite& s) {
  return s.assetPath;
}
}  // namespace detail

// Defined in RenderAssets.cpp for each render asset type.
template <detail::RenderAsset T>
struct FieldKind<std::shared_ptr<T>> {
  static bool Load(const Json& j, std::shared_ptr<T>& v, LoadContext& ctx, const std::string& p);
  static void Save(const std::shared_ptr<T>& v, SaveContext&, Json& out);
};

}  // namespace tf
