/*
 * Joins asset names used by code onto one process-wide root, which is worked out on first use and
 * stays until SetRoot replaces it.
 */
#include "engine/render/AssetPath.h"

#include <cstdlib>

#include "core/Log.h"
#include "engine/data/AssetStore.h"

namespace tf {

namespace {
std::string& RootStorage() {
  static std::string root = [] {
    const char* env = std::getenv("TF_ASSETS");
    return env && *env ? std::string(env) : DefaultAssetsRoot().string();
  }();
  return root;
}
}  // namespace

bool AssetPath::IsSafe(std::string_view p) {
  return AssetStore::CheckRelativePath(p).empty();
}

const std::string& AssetPath::Root() {
  return RootStorage();
}

void AssetPath::SetRoot(std::string root) {
  // Stops at one character so that a root of "/" survives; "assets//" becomes "assets", and
  // Resolve adds the separator back.
  while (root.size() > 1 && root.back() == '/')
    root.pop_back();
  RootStorage() = std::move(root);
}

std::string AssetPath::Resolve(std::string_view relative) {
  if (!IsSafe(relative)) {
    Log::Error("Asset path \"{}\" is not a safe relative path", relative);
    return {};
  }
  return Root() + "/" + std::string(relative);
}

}  // namespace tf
