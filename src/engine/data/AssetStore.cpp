/*
 * Turns asset paths into files under one root and holds the cache of loaded entries. A path is
 * checked twice: first as text by CheckRelativePath, then in Resolve by comparing canonical paths,
 * which catches a symbolic link leading out of the folder that the text cannot show. ReadText and
 * WriteText both go through Resolve and stop when it returns an empty path. The cache sits behind
 * a shared pointer so that Forgetter's callbacks can watch it weakly, while a copied store gets a
 * map of its own.
 */
#include "engine/data/AssetStore.h"

#include <cstdlib>
#include <system_error>

#include "core/AtomicFile.h"
#include "core/FileRead.h"
#include "engine/scene/Context.h"
#include "engine/scene/ServiceStore.h"

namespace tf {

namespace fs = std::filesystem;

namespace {
// True when path lies inside (or is) dir; both canonical.
bool Inside(const fs::path& path, const fs::path& dir) {
  // Compares whole components, so a root of /a/assets does not take in /a/assets2 as a plain
  // string prefix would.
  auto p = path.begin();
  for (auto d = dir.begin(); d != dir.end(); ++d, ++p) {
    if (d->empty()) continue;  // a trailing separator
    if (p == path.end() || *p != *d) return false;
  }
  return true;
}

fs::path Canonical(const fs::path& p) {
  std::error_code ec;
  // weakly_canonical resolves links in the part of the path that exists and accepts a missing
  // tail, so a file about to be created can be resolved too.
  fs::path c = fs::weakly_canonical(p, ec);
  return ec ? fs::absolute(p, ec).lexically_normal() : c;
}
}  // namespace

AssetStore::AssetStore(fs::path root) : root_(std::move(root)), cache_(std::make_shared<Cache>()) {}

fs::path AssetStore::DefaultRoot() {
  const char* env = std::getenv("TF_ASSETS");
  // A variable set to an empty string counts as unset.
  return env && *env ? fs::path(env) : DefaultAssetsRoot();
}

AssetStore* AssetStore::Current() {
  const ServiceStore* engine = CurrentContext().engine;
  const RunAssets* run = engine ? engine->Find<RunAssets>() : nullptr;
  return run ? run->store.get() : nullptr;
}

// The map is copied but its values are shared pointers, so both stores hold the same loaded
// assets; entries added or erased later in one do not show in the other.
AssetStore::AssetStore(const AssetStore& other)
    : root_(other.root_), cache_(std::make_shared<Cache>(*other.cache_)) {}

AssetStore& AssetStore::operator=(const AssetStore& other) {
  if (this != &other) {
    root_ = other.root_;
    // Installs a new map instead of overwriting the old one in place, so callbacks made earlier by
    // Forgetter keep aiming at the old map and erase nothing from this one.
    cache_ = std::make_shared<Cache>(*other.cache_);
  }
  return *this;
}

std::function<void()> AssetStore::Forgetter(std::vector<CacheKey> keys) const {
  return [cache = std::weak_ptr<Cache>(cache_), keys = std::move(keys)] {
    if (const std::shared_ptr<Cache> live = cache.lock())
      for (const CacheKey& key : keys)
        live->erase(key);
  };
}

std::string AssetStore::CheckRelativePath(std::string_view relPath) {
  if (relPath.empty()) return "empty path";
  if (relPath.find('\\') != std::string_view::npos) return "backslashes are not allowed";
  if (relPath.find('\0') != std::string_view::npos) return "NUL characters are not allowed";
  if (relPath.front() == '/' || (relPath.size() > 1 && relPath[1] == ':')) {
    return "absolute paths are not allowed";
  }
  size_t start = 0;
  // The <= gives a final slash one more pass: for "a/", start becomes 2, equal to the size, and
  // the empty last part is refused.
  while (start <= relPath.size()) {
    size_t end = relPath.find('/', start);
    if (end == std::string_view::npos) end = relPath.size();
    const std::string_view part = relPath.substr(start, end - start);
    if (part.empty()) return "empty path components are not allowed";
    if (part == "..") return "\"..\" is not allowed";
    if (part == ".") return "\".\" is not allowed";
    start = end + 1;
  }
  return {};
}

fs::path AssetStore::Resolve(std::string_view relPath, std::string& error) const {
  error = CheckRelativePath(relPath);
  if (!error.empty()) return {};
  const fs::path root = Canonical(root_);
  const fs::path full = Canonical(root_ / fs::path(std::string(relPath)));
  if (!Inside(full, root)) {
    error = "the path leaves the assets folder";
    return {};
  }
  return full;
}

bool AssetStore::ToRelative(const fs::path& path, std::string& relPath, std::string& error) const {
  if (!path.is_absolute()) {
    relPath = path.generic_string();
    error = CheckRelativePath(relPath);
    return error.empty();
  }
  const fs::path root = Canonical(root_);
  const fs::path full = Canonical(path);
  // The root passes Inside but names no entry within the folder, so it is refused separately.
  if (!Inside(full, root) || full == root) {
    error = "not inside the assets folder " + root.string();
    return false;
  }
  relPath = full.lexically_relative(root).generic_string();
  error = CheckRelativePath(relPath);
  return error.empty();
}

bool AssetStore::ReadText(std::string_view relPath, std::string& text, std::string& error) const {
  const fs::path file = Resolve(relPath, error);
  if (file.empty()) return false;
  return ReadRegularFile(file, text, error);
}

bool AssetStore::WriteText(std::string_view relPath, std::string_view text,
                           std::string& error) const {
  const fs::path file = Resolve(relPath, error);
  if (file.empty()) return false;
  return WriteFileAtomically(file, text, error);
}

}  // namespace tf
