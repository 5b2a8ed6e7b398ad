/*
 * Walks the cached materials, then the cached shaders, and has the device check each distinct
 * shader once, stopping at the first failure.
 */
#include "engine/gl/GlShaderCheck.h"

#include <memory>
#include <set>
#include <typeinfo>

#include "engine/data/AssetStore.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace tf {

bool HasLoadedShaders(const AssetStore& assets) {
  return !assets.Cached(typeid(Shader)).empty() || !assets.Cached(typeid(Material)).empty();
}

bool CheckLoadedShaders(const AssetStore& assets, GlRenderDevice& device,
                        std::string_view sceneFile, std::string& error) {
  std::set<const Shader*> checked;
  for (const auto& [path, value] : assets.Cached(typeid(Material))) {
    const auto material = std::static_pointer_cast<const Material>(value);
    const std::shared_ptr<Shader>& shader = material->shader();
    // A shader shared by three materials is checked once, under the first of them; insert reports
    // false in second for the other two. A material without a shader is passed over.
    if (!shader || !checked.insert(shader.get()).second) continue;
    std::string why;
    if (device.CheckShader(shader, why)) continue;
    error = shader->path() + ": " + why + " (material " + path + ", scene " +
            std::string(sceneFile) + ")";
    return false;
  }
  for (const auto& [path, value] : assets.Cached(typeid(Shader))) {
    auto shader = std::const_pointer_cast<Shader>(std::static_pointer_cast<const Shader>(value));
    // Shaders the material loop already put in the set are skipped, so a failure here has no
    // material to name.
    if (!checked.insert(shader.get()).second) continue;
    std::string why;
    if (device.CheckShader(shader, why)) continue;
    error = path + ": " + why + " (scene " + std::string(sceneFile) + ")";
    return false;
  }
  return true;
}

}  // namespace tf
