#pragma once
// What a field needs from the code loading, saving or copying it: the ids of the file being
// read, the files it points at, and the handles of the tree being copied.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "core/Handle.h"
#include "engine/types/JsonFwd.h"

namespace tf {

class Component;
class Scene;

class AssetStore;

// Maps handles inside a copied tree to their copies; other handles come back unchanged.
class CopyContext {
 public:
  virtual ~CopyContext() = default;
  virtual HandleId Remap(HandleId id) const = 0;
};

// Reading one file. The first failure is kept as "file: /json/pointer: message"; loading stops
// there (every load function returns false once it has failed).
class LoadContext {
 public:
  explicit LoadContext(std::string fileName) : fileName_(std::move(fileName)) {}
  virtual ~LoadContext() = default;

  const std::string& fileName() const { return fileName_; }
  bool Fail(const std::string& pointer, std::string_view message);
  // A failure of the file as a whole: "file: message".
  bool FailFile(std::string_view message);
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // Takes over a failure reported while loading another file (a template or a record).
  bool FailWith(std::string error);

  // Scene references: the id of an object or component of this file. Records have none.
  virtual bool HasSceneIds() const { return false; }
  virtual bool FindObject(std::string_view /*id*/, HandleId& /*out*/) const { return false; }
  // A component by id; an object id names its transform when allowTransform.
  virtual Component* FindComponent(std::string_view /*id*/, bool /*allowTransform*/) const {
    return nullptr;
  }

  // Other files; each reports its own failure and returns empty.
  virtual HandleId LoadTemplate(std::string_view relPath, const std::string& pointer) {
    return LoadTemplateFor(*this, relPath, pointer);
  }
  // Loads a template into the scene being loaded, reporting failures against reporter's file;
  // files read outside a scene load (records on their own) cannot have templates.
  virtual HandleId LoadTemplateFor(LoadContext& reporter, std::string_view relPath,
                                   const std::string& pointer);
  // The scene being loaded into, so records (which may hold its templates) are cached per
  // scene (0: none).
  virtual uint64_t sceneSerial() const { return 0; }
  std::shared_ptr<const void> LoadRecord(std::string_view relPath, std::type_index type,
                                         const std::string& pointer);
  std::shared_ptr<const void> LoadAsset(std::string_view relPath, std::type_index type,
                                        const std::string& pointer);

  virtual const AssetStore* assets() const { return nullptr; }
  // A record read while this file loads; the scene loader forgets it again if the load fails,
  // since the record may hold templates of that load.
  virtual void RecordRead(std::type_index /*type*/, const std::string& /*path*/) {}

 private:
  std::string fileName_;
  std::string error_;
};

// Writing one file: handles back to the ids they are saved under.
class SaveContext {
 public:
  virtual ~SaveContext() = default;
  // The saved id of an object or component, or null when it is not part of what is saved.
  virtual Json ObjectId(HandleId id) = 0;
  virtual Json ComponentId(HandleId id) = 0;
  // {"template": path} for a template root, {"template": path, "object": id} for an object
  // inside a loaded template, null otherwise.
  virtual Json TemplateOf(HandleId object) = 0;
};

}  // namespace tf
