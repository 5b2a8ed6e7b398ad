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
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/data/FieldKinds.h"
#include "engine/data/TypeDesc.h"
#include "engine/scene/ComponentType.h"

namespace tf {

template <typename T>
using RecordRef = std::shared_ptr<const T>;

struct RecordType {
  std::string name;
  std::type_index type = typeid(void);
  // A new record read from the "fields" object of its file.
  std::function<std::shared_ptr<void>(const Json& fields, LoadContext& ctx,
                                      const std::string& pointer)>
      load;
};

class RecordRegistry {
 public:
  static RecordRegistry& Get();

  template <ValueRecord T>
  RecordType& Register(std::string name);

  const RecordType* Find(std::string_view name) const;
  const RecordType* Find(std::type_index type) const;

 private:
  std::unordered_map<std::type_index, RecordType> byType_;
};

// The file a loaded record came from; empty for records made by code.
std::string RecordPathOf(const void* record);

namespace detail {
// A record whose file is remembered until the record is released.
std::shared_ptr<void> AdoptRecord(void* record, void (*destroy)(void*));
void SetRecordPath(const void* record, std::string path);
}  // namespace detail

template <ValueRecord T>
RecordType& RecordRegistry::Register(std::string name) {
  RecordType& t = byType_[typeid(T)];
  t.name = std::move(name);
  t.type = typeid(T);
  t.load = [](const Json& fields, LoadContext& ctx,
              const std::string& pointer) -> std::shared_ptr<void> {
    std::shared_ptr<void> record =
        detail::AdoptRecord(new T(), [](void* p) { delete static_cast<T*>(p); });
    if (!ValueRecordDesc<T>().LoadFields(record.get(), fields, ctx, pointer)) return nullptr;
    return record;
  };
  return t;
}

template <ValueRecord T>
struct FieldKind<std::shared_ptr<const T>> {
  static bool Load(const Json& j, std::shared_ptr<const T>& v, LoadContext& ctx,
                   const std::string& p) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    if (!j.is_object() || j.size() != 1 || !j.contains("record") || !j["record"].is_string()) {
      return ctx.Fail(p, "expected {\"record\": \"<path>\"} or null");
    }
    std::shared_ptr<const void> r = ctx.LoadRecord(j["record"].get_ref<const std::string&>(),
                                                   typeid(T), JsonChild(p, "record"));
    if (!r) return false;
    v = std::static_pointer_cast<const T>(r);
    return true;
  }
  static Json Save(const std::shared_ptr<const T>& v, SaveContext&) {
    const std::string path = v ? RecordPathOf(v.get()) : std::string();
    if (path.empty()) return Json(nullptr);
    Json out = Json::object();
    out["record"] = path;
    return out;
  }
};

template <ValueRecord T>
struct FieldCopy<std::shared_ptr<const T>> {
  static void Copy(const std::shared_ptr<const T>& src, std::shared_ptr<const T>& dst,
                   const CopyContext&) {
    dst = src;
  }
};

}  // namespace tf
