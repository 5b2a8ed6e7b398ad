#pragma once
// Asset references: a field naming a file that a loader for the field's asset kind turns into
// a shared, read-only asset (shaders, textures, materials).
//
//   AssetLoaders::Get().Register<Shader>("shader", &LoadShader);
//   AssetRef<Shader> shader;   // {"asset": "shaders/lit.json"} or null
//
// Each path is loaded once per asset store and shared.
#include <memory>
#include <string>
#include <typeindex>

#include "core/Function.h"
#include "engine/types/JsonFwd.h"
#include "engine/types/TypeDesc.h"

namespace tf {

class AssetStore;

template <typename T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::shared_ptr<const T> asset, std::string path)
      : asset_(std::move(asset)), path_(std::move(path)) {}

  const T* get() const { return asset_.get(); }
  const T* operator->() const { return asset_.get(); }
  const T& operator*() const { return *asset_; }
  explicit operator bool() const { return asset_ != nullptr; }
  const std::shared_ptr<const T>& shared() const { return asset_; }
  // The file the asset came from, relative to the assets folder.
  const std::string& path() const { return path_; }

 private:
  std::shared_ptr<const T> asset_;
  std::string path_;
};

class AssetLoaders {
 public:
  // Reads one asset; on failure returns null and says why in error.
  template <typename T>
  using LoadFn =
      Function<std::shared_ptr<const T>(const AssetStore&, const std::string&, std::string&)>;

  struct Entry {
    std::string kind;
    LoadFn<void> load;
  };

  AssetLoaders();
  ~AssetLoaders();
  AssetLoaders(const AssetLoaders&) = delete;
  AssetLoaders& operator=(const AssetLoaders&) = delete;

  static AssetLoaders& Get();

  template <typename T>
  void Register(std::string kind, LoadFn<T> load) {
    Entry& e = Slot(typeid(T));
    e.kind = std::move(kind);
    e.load = [load = std::move(load)](const AssetStore& store, const std::string& path,
                                      std::string& error) -> std::shared_ptr<const void> {
      return load(store, path, error);
    };
  }
  const Entry* Find(std::type_index type) const;

  // Template files that are not scene files (models): read turns the file at path into
  // scene-file text, which then loads as any template does.
  using TemplateTextFn = Function<bool(const AssetStore&, const std::string& path,
                                       std::string& text, std::string& error)>;
  void RegisterTemplateSource(std::string extension, TemplateTextFn read);
  // The reader for path's extension (".glb"), or null for a scene file.
  const TemplateTextFn* FindTemplateSource(const std::string& path) const;

 private:
  // The entry of one asset kind, made on first use (Records.cpp, where the tables are).
  Entry& Slot(std::type_index type);

  struct Tables;  // by asset kind, and template readers by file extension
  std::unique_ptr<Tables> tables_;
};

// Defined with the other field kinds (engine/data/FieldKinds.h).
template <typename T>
struct FieldKind<AssetRef<T>> {
  static bool Load(const Json& j, AssetRef<T>& v, LoadContext& ctx, const std::string& p);
  static void Save(const AssetRef<T>& v, SaveContext&, Json& out);
};

}  // namespace tf
