#pragma once
// Data records: read-only values in their own files (LevelData, Settings, ...), shared by every
// field that names the same file.
//
//   struct LevelData { int coins = 0; static void Describe(TypeBuilder<LevelData>& b); };
//   RecordRegistry::Get().Register<LevelData>("LevelData");
//   RecordRef<LevelData> level;   // in a component: b.Field("level", &Foo::level)
//
// A field is {"record": "levels/level1.json"} or null. The file is
// {"type": "LevelData", "fields": {...}}; each path is loaded once per asset store.
//
// A record type may have a validation step, `void OnValidate()`, which the editing tool runs
// on the record's file (rebuilding derived data on a request flag, say); play never runs it.
#include <concepts>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/Function.h"
#include "engine/types/JsonFwd.h"
#include "engine/types/TypeDesc.h"

namespace tf {

template <typename T>
using RecordRef = std::shared_ptr<const T>;

struct RecordType {
  std::string name;
  std::type_index type = typeid(void);
  // A new record read from the "fields" object of its file.
  Function<std::shared_ptr<void>(const Json& fields, LoadContext& ctx, const std::string& pointer)>
      load;
  // The "fields" object of the record's file, every field written.
  Function<Json(const void* record, SaveContext& ctx)> save;
  // The type's OnValidate; empty when it has none.
  Function<void(void* record)> validate;
};

// Record types with a validation step for the editing tool.
template <typename T>
concept HasRecordValidation = requires(T& record) {
  { record.OnValidate() } -> std::same_as<void>;
};

class RecordRegistry {
 public:
  RecordRegistry();
  ~RecordRegistry();
  RecordRegistry(const RecordRegistry&) = delete;
  RecordRegistry& operator=(const RecordRegistry&) = delete;

  static RecordRegistry& Get();

  template <ValueRecord T>
  RecordType& Register(std::string name);

  const RecordType* Find(std::string_view name) const;
  const RecordType* Find(std::type_index type) const;
  // The registered names, sorted.
  std::vector<std::string> Names() const;

 private:
  // What Register<T> knows of T: its description, a new default record, its OnValidate (or
  // null). Loading and saving are set up in Records.cpp, where the JSON library is.
  RecordType& Register(std::string name, std::type_index type, const TypeDesc& (*desc)(),
                       std::shared_ptr<void> (*make)(), void (*validate)(void* record));

  struct Table;  // Records.cpp
  std::unique_ptr<Table> byType_;
};

// The file a loaded record came from; empty for records made by code.
std::string RecordPathOf(const void* record);

namespace detail {
// Reads the text of a record file of type, named path: {"type": ..., "fields": {...}}.
// Templates it names load through outer (the scene load that asked for it). On failure returns
// null with the line naming the record file in error.
std::shared_ptr<void> ReadRecordFile(const RecordType& type, const std::string& path,
                                     const std::string& text, LoadContext& outer,
                                     std::string& error);
// A record whose file is remembered until the record is released.
std::shared_ptr<void> AdoptRecord(void* record, void (*destroy)(void*));
void SetRecordPath(const void* record, std::string path);
}  // namespace detail

// Reading a record file and a field naming one; RecordRegistry::Register and these are defined
// with the other field kinds (engine/data/FieldKinds.h).
template <ValueRecord T>
struct FieldKind<std::shared_ptr<const T>> {
  static bool Load(const Json& j, std::shared_ptr<const T>& v, LoadContext& ctx,
                   const std::string& p);
  static void Save(const std::shared_ptr<const T>& v, SaveContext&, Json& out);
};

template <ValueRecord T>
struct FieldCopy<std::shared_ptr<const T>> {
  static void Copy(const std::shared_ptr<const T>& src, std::shared_ptr<const T>& dst,
                   const CopyContext&) {
    dst = src;
  }
};

}  // namespace tf
