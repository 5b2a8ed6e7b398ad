/*
 * Goes through the materials the asset store has cached and has the device build each one's
 * shader, stopping at the first failure.
 */
#include "engine/gl/GlShaderCheck.h"

#include <memory>
#include <typeinfo>

#include "engine/data/AssetStore.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace tf {

bool CheckLoadedMaterialShaders(const AssetStore& assets, GlRenderDevice& device,
                                std::string_view sceneFile, std::string& error) {
  for (const auto& [path, value] : assets.Cached(typeid(Material))) {
    const auto material = std::static_pointer_cast<const Material>(value);
    const std::shared_ptr<Shader>& shader = material->shader();
    std::string why;
    if (device.CheckShader(shader, why)) continue;
    // A null shader passes CheckShader, so the shader is known to exist here when its path is
    // read.
    error = shader->path() + ": " + why + " (material " + path + ", scene " +
            std::string(sceneFile) + ")";
    return false;
  }
  return true;
}

}  // namespace tf
