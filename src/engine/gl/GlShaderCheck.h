#pragma once
// Checks every shader a load has read, on a GL device: the shaders of the material files and
// the shaders scene data names directly (the painting stage's generator and output, say), so
// a shader whose GLSL does not build, or whose declaration disagrees with its GLSL, is refused
// before anything plays with it.
//
//   std::string error;
//   if (!CheckLoadedShaders(assets, device, "scenes/game.json", error)) ...
//
// error is one line: "shaders/glow.json: fragment stage does not compile: 0:3(1): ... (material
// materials/glow.json, scene scenes/game.json)", or for a shader no material file uses,
// "shaders/paint_output.json: /properties/0 (\"SDFTex\"): declared a texture the program does
// not sample (scene scenes/game.json)". The programs built stay on the device for drawing.
#include <string>
#include <string_view>

namespace tf {

class AssetStore;
class GlRenderDevice;

// Whether the store has loaded any shader (a file without materials needs no GL device).
bool HasLoadedShaders(const AssetStore& assets);

// Every material file loaded through assets so far, in path order, then every shader file no
// material file uses; false at the first whose shader fails GlRenderDevice::CheckShader, with
// the line in error.
bool CheckLoadedShaders(const AssetStore& assets, GlRenderDevice& device,
                        std::string_view sceneFile, std::string& error);

}  // namespace tf
