#pragma once
// AssetStore: the assets folder, and every path into it. Scene data names files by paths
// relative to the folder ("templates/box.json"); a path that could reach outside it (absolute,
// "..", backslashes, empty parts) is refused. Records and assets loaded through the store are
// kept by path, so each file is read once and shared.
//
// One store serves a run: the scene-data loader and the GL device are handed it, and code that
// loads a shader or texture by name while playing reaches it through the current engine
// (AssetStore::Current(), Engine::assets()). Nothing about assets is kept process-wide, so two
// stores over two folders load side by side, each from its own files.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace tf {

// The assets folder the build points at (TF_ASSETS_DIR where the including target defines it),
// else "assets" under the working directory.
static inline std::filesystem::path DefaultAssetsRoot() {
#ifdef TF_ASSETS_DIR
  return std::filesystem::path(TF_ASSETS_DIR);
#else
  return std::filesystem::path("assets");
#endif
}

class AssetStore {
 public:
  explicit AssetStore(std::filesystem::path root);
  // The folder a run reads when it is given none: the TF_ASSETS environment variable when set,
  // else DefaultAssetsRoot().
  static std::filesystem::path DefaultRoot();
  // The store of the engine in the current context (Context.h); null when no engine is current.
  static AssetStore* Current();
  // A copy starts with a copy of the cache; what a loaded scene lets go at its end stays with
  // the store that loaded it.
  AssetStore(const AssetStore& other);
  AssetStore& operator=(const AssetStore& other);

  const std::filesystem::path& root() const { return root_; }

  // Why relPath is refused, or empty when it is a safe relative path.
  static std::string CheckRelativePath(std::string_view relPath);
  // The file relPath names inside the root; empty with error set when it is refused.
  std::filesystem::path Resolve(std::string_view relPath, std::string& error) const;
  // relPath for a path given on a command line: relative to the root, or absolute inside it.
  bool ToRelative(const std::filesystem::path& path, std::string& relPath,
                  std::string& error) const;

  bool ReadText(std::string_view relPath, std::string& text, std::string& error) const;
  // Replaces the file's text atomically: on any failure the file keeps its old bytes.
  bool WriteText(std::string_view relPath, std::string_view text, std::string& error) const;

  // Loaded records and assets, by type and path.
  struct CacheEntry {
    std::shared_ptr<const void> value;
    bool loading = false;  // being read now: a second request is a cycle
  };
  CacheEntry& CacheSlot(std::type_index type, const std::string& relPath) const {
    return (*cache_)[{type, relPath}];
  }
  void ForgetSlot(std::type_index type, const std::string& relPath) const {
    cache_->erase({type, relPath});
  }
  // Forgets the entries when called; does nothing once the store is gone, so a scene may
  // outlive the store that loaded it.
  using CacheKey = std::pair<std::type_index, std::string>;
  std::function<void()> Forgetter(std::vector<CacheKey> keys) const;
  // The asset of type T at relPath, read by read(store, relPath, error) the first time and shared
  // afterwards; null with error set when it cannot be read or its reading asks for itself.
  template <typename T, typename Read>
  std::shared_ptr<const T> LoadOnce(const std::string& relPath, Read read,
                                    std::string& error) const {
    CacheEntry& slot = CacheSlot(typeid(T), relPath);
    if (slot.value) return std::static_pointer_cast<const T>(slot.value);
    if (slot.loading) {
      error = "\"" + relPath + "\" refers back to itself";
      return nullptr;
    }
    slot.loading = true;
    std::shared_ptr<const T> asset = read(*this, relPath, error);
    if (!asset) {
      ForgetSlot(typeid(T), relPath);
      return nullptr;
    }
    CacheEntry& done = CacheSlot(typeid(T), relPath);  // reading may have added entries
    done.loading = false;
    done.value = asset;
    return asset;
  }
  // The loaded entries of one type, by path.
  std::vector<std::pair<std::string, std::shared_ptr<const void>>> Cached(
      std::type_index type) const {
    std::vector<std::pair<std::string, std::shared_ptr<const void>>> out;
    for (const auto& [key, entry] : *cache_)
      if (key.first == type && entry.value) out.emplace_back(key.second, entry.value);
    return out;
  }

 private:
  std::filesystem::path root_;
  using Cache = std::map<std::pair<std::type_index, std::string>, CacheEntry>;
  std::shared_ptr<Cache> cache_;
};

// The run's store as an engine keeps it among its services (Engine::assets()).
struct RunAssets {
  std::shared_ptr<AssetStore> store;
};

}  // namespace tf
