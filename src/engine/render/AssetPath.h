#pragma once
// Where render assets (shaders, textures) loaded by code are read from: a relative path inside
// the assets root. Safety of paths is the data layer's rule (AssetStore::CheckRelativePath): no
// absolute paths, no "..", no backslashes, no empty parts. Assets named in scene data go
// through the data layer's AssetStore instead (see RenderAssets.h).
#include <string>
#include <string_view>

namespace tf {

class AssetPath {
 public:
  // True for a relative path such as "shaders/lit.json".
  static bool IsSafe(std::string_view relative);
  // The folder relative paths are resolved against. Defaults to the TF_ASSETS environment
  // variable when set, else the data layer's default assets folder.
  static const std::string& Root();
  static void SetRoot(std::string root);
  // Root() + "/" + relative; empty (with a logged error naming the path) when it is unsafe.
  static std::string Resolve(std::string_view relative);
};

}  // namespace tf
