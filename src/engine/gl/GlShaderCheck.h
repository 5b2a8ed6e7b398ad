#pragma once
// Compile-checks the shaders of the material files a load has read, on a GL device, so a
// shader whose GLSL does not build is refused before anything plays with it.
//
//   std::string error;
//   if (!CheckLoadedMaterialShaders(assets, device, "scenes/game.json", error)) ...
//
// error is one line: "shaders/glow.json: fragment stage does not compile: 0:3(1): ... (material
// materials/glow.json, scene scenes/game.json)". The programs built stay on the device for
// drawing.
#include <string>
#include <string_view>

namespace tf {

class AssetStore;
class GlRenderDevice;

// Every material file loaded through assets so far, in path order; false at the first whose
// shader does not build, with the line in error.
bool CheckLoadedMaterialShaders(const AssetStore& assets, GlRenderDevice& device,
                                std::string_view sceneFile, std::string& error);

}  // namespace tf
