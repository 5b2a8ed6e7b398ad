// Loading data records and assets through the asset store: safe paths, one load per path,
// records that refer back to themselves refused.
#include <algorithm>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/data/AssetRef.h"
#include "engine/data/AssetStore.h"
#include "engine/data/RecordRef.h"
#include "engine/types/DataContext.h"
#include "engine/types/Json.h"
#include "engine/types/TypeDesc.h"

namespace tf {

namespace {
// Which file each loaded record came from. Records held by class-wide statics are released
// during static destruction, possibly after this map is gone: a flag that outlives it (it has
// nothing to destroy) tells their release there is nothing left to erase.
bool gRecordPathsGone = false;
struct RecordPathMap {
  std::unordered_map<const void*, std::string> paths;
  ~RecordPathMap() { gRecordPathsGone = true; }
};
// The map is built on the first call, so it is ready even for a record loaded during static
// initialization.
std::unordered_map<const void*, std::string>& RecordPaths() {
  static RecordPathMap map;
  return map.paths;
}

// Reads one record file: {"type": "<name>", "fields": {...}}. Templates a record names are
// loaded into the scene whose file asked for the record (a level's frames and models), so a
// record with templates can only be read from within a scene load.
class RecordFileContext final : public LoadContext {
 public:
  RecordFileContext(std::string file, const AssetStore& store, LoadContext& outer)
      : LoadContext(std::move(file)), store_(store), outer_(outer) {}
  const AssetStore* assets() const override { return &store_; }
  // Each nested record adds one hop outward, with reporter and pointer handed on unchanged.
  HandleId LoadTemplateFor(LoadContext& reporter, std::string_view relPath,
                           const std::string& pointer) override {
    return outer_.LoadTemplateFor(reporter, relPath, pointer);
  }
  // Taking the outer serial gives records named by this one the same per-scene cache suffix in
  // LoadRecord as this one has.
  uint64_t sceneSerial() const override { return outer_.sceneSerial(); }
  void RecordRead(std::type_index type, const std::string& path) override {
    outer_.RecordRead(type, path);
  }

 private:
  const AssetStore& store_;
  LoadContext& outer_;
};

// Checks run from the outside in and stop at the first failure: syntax, top-level object, known
// keys, type name, then the registered load. Null means failure, and both callers then take the
// message from ctx.
std::shared_ptr<void> ReadRecord(const RecordType& type, const std::string& path,
                                 const std::string& text, RecordFileContext& ctx) {
  Json doc;
  std::string at, why;
  if (!ParseJson(text, doc, at, why)) {
    if (at.empty()) {
      ctx.FailFile(why);
    } else {
      ctx.Fail(at, why);
    }
    return nullptr;
  }
  if (!doc.is_object()) {
    ctx.Fail("", std::string("expected an object, got ") + JsonKindName(doc));
    return nullptr;
  }
  // Unknown keys are refused because "fields" is optional: a misspelt "feilds" would otherwise
  // load quietly as a record of defaults.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "type" && it.key() != "fields") {
      ctx.Fail(JsonChild("", it.key()), "unknown key");
      return nullptr;
    }
  }
  if (!doc.contains("type") || !doc["type"].is_string()) {
    ctx.Fail("/type", "expected the record type's name");
    return nullptr;
  }
  const std::string& name = doc["type"].get_ref<const std::string&>();
  if (name != type.name) {
    ctx.Fail("/type", "expected a " + type.name + " record, got \"" + name + "\"");
    return nullptr;
  }
  static const Json kEmpty = Json::object();
  std::shared_ptr<void> record =
      type.load(doc.contains("fields") ? doc["fields"] : kEmpty, ctx, "/fields");
  if (record) detail::SetRecordPath(record.get(), path);
  return record;
}
}  // namespace

namespace detail {
// Works on the given text and takes no cache slot for it, so each call makes a new record, unlike
// LoadRecord, which shares one per key.
std::shared_ptr<void> ReadRecordFile(const RecordType& type, const std::string& path,
                                     const std::string& text, LoadContext& outer,
                                     std::string& error) {
  const AssetStore* store = outer.assets();
  if (!store) {
    error = path + ": records cannot be loaded here";
    return nullptr;
  }
  RecordFileContext ctx(path, *store, outer);
  std::shared_ptr<void> record = ReadRecord(type, path, text, ctx);
  if (!record) error = ctx.error();
  return record;
}
}  // namespace detail

// Keyed by type. An unordered_map keeps its elements in place when it grows, so pointers from Find
// and references from Register outlast later registrations.
struct RecordRegistry::Table {
  std::unordered_map<std::type_index, RecordType> map;
};

RecordRegistry::RecordRegistry() : byType_(std::make_unique<Table>()) {}
RecordRegistry::~RecordRegistry() = default;

RecordRegistry& RecordRegistry::Get() {
  static RecordRegistry registry;
  return registry;
}

// Names are not the table's key, so this walks the entries until one matches.
const RecordType* RecordRegistry::Find(std::string_view name) const {
  for (const auto& [type, rec] : byType_->map)
    if (rec.name == name) return &rec;
  return nullptr;
}

const RecordType* RecordRegistry::Find(std::type_index type) const {
  auto it = byType_->map.find(type);
  return it == byType_->map.end() ? nullptr : &it->second;
}

RecordType& RecordRegistry::Register(std::string name, std::type_index type,
                                     const TypeDesc& (*desc)(), std::shared_ptr<void> (*make)(),
                                     void (*validate)(void* record)) {
  // Registering a type again overwrites its entry in place, so pointers already handed out see the
  // new name and functions.
  RecordType& t = byType_->map[type];
  t.name = std::move(name);
  t.type = type;
  // The captured function pointers are copies, so the lambda needs nothing from this call later.
  // LoadFields fills a default record; if it fails, the partly filled record is dropped with its
  // shared_ptr.
  t.load = [desc, make](const Json& fields, LoadContext& ctx,
                        const std::string& pointer) -> std::shared_ptr<void> {
    std::shared_ptr<void> record = make();
    if (!desc().LoadFields(record.get(), fields, ctx, pointer)) return nullptr;
    return record;
  };
  t.save = [desc](const void* record, SaveContext& ctx) { return desc().SaveFields(record, ctx); };
  t.validate = validate;
  return t;
}

std::vector<std::string> RecordRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [type, rec] : byType_->map)
    names.push_back(rec.name);
  // The map's iteration order is unspecified; sorting keeps messages that list the names stable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string RecordPathOf(const void* record) {
  // Once the map is destroyed, RecordPaths() would return a dead object, so late callers get an
  // empty path.
  if (gRecordPathsGone) return {};
  auto it = RecordPaths().find(record);
  return it == RecordPaths().end() ? std::string() : it->second;
}

namespace detail {
// The path entry goes before the record does: after destroy the address may be reused, and a
// record made by code there must not inherit the old path.
std::shared_ptr<void> AdoptRecord(void* record, void (*destroy)(void*)) {
  return std::shared_ptr<void>(record, [destroy](void* p) {
    if (!gRecordPathsGone) RecordPaths().erase(p);
    destroy(p);
  });
}
void SetRecordPath(const void* record, std::string path) {
  RecordPaths()[record] = std::move(path);
}
}  // namespace detail

// Gives every field that names the same file one shared record. A slot starts empty, is marked
// loading while its file is parsed, and then holds the value; a failure forgets the slot, since a
// leftover loading mark would make the next request look like a cycle.
std::shared_ptr<const void> LoadContext::LoadRecord(std::string_view relPath, std::type_index type,
                                                    const std::string& pointer) {
  const AssetStore* store = assets();
  const RecordType* rec = RecordRegistry::Get().Find(type);
  if (!store) return Fail(pointer, "records cannot be loaded here"), nullptr;
  if (!rec) return Fail(pointer, "the field's record type is not registered"), nullptr;
  const std::string path(relPath);
  // Checked before the path reaches the cache or the disk, so a refused path never takes a slot.
  if (std::string why = AssetStore::CheckRelativePath(path); !why.empty()) {
    return Fail(pointer, "bad record path \"" + path + "\": " + why), nullptr;
  }
  // Records read during a scene load may hold that scene's templates: they are cached per scene.
  const std::string key = sceneSerial() ? path + "#scene" + std::to_string(sceneSerial()) : path;
  // In a scene with serial 7, "levels/a.json" is cached as "levels/a.json#scene7"; with serial 0
  // the bare path is the key. Reading the file uses the bare path either way.
  AssetStore::CacheEntry& slot = store->CacheSlot(type, key);
  if (slot.value) return slot.value;
  // If a.json names b.json and b.json names a.json, the second request for a.json finds its slot
  // loading and without a value. Stopping here ends what would be endless recursion.
  if (slot.loading) return Fail(pointer, "record \"" + path + "\" refers back to itself"), nullptr;
  std::string text, error;
  if (!store->ReadText(path, text, error)) {
    store->ForgetSlot(type, key);
    return Fail(pointer, "cannot read record \"" + path + "\": " + error), nullptr;
  }
  // Must be set before ReadRecord, which can re-enter this function for records named in the
  // fields.
  slot.loading = true;
  RecordFileContext ctx(path, *store, *this);
  std::shared_ptr<void> record = ReadRecord(*rec, path, text, ctx);
  if (!record) {
    store->ForgetSlot(type, key);
    // The inner message is passed on as it stands, so through several nested records the error
    // still points at the file that failed, not at the field that asked.
    FailWith(ctx.error());
    return nullptr;
  }
  slot.loading = false;
  slot.value = std::move(record);
  // Reached on a fresh load only, as a cache hit returns earlier. It passes the cache key, scene
  // suffix included, not the bare path.
  RecordRead(type, key);
  return slot.value;
}

struct AssetLoaders::Tables {
  std::unordered_map<std::type_index, Entry> byType;
  std::unordered_map<std::string, TemplateTextFn> templateSources;
};

AssetLoaders::AssetLoaders() : tables_(std::make_unique<Tables>()) {}
AssetLoaders::~AssetLoaders() = default;

// Creates the entry on first use for the caller to fill. Find reports an entry as soon as it
// exists, and LoadAsset then calls its load function.
AssetLoaders::Entry& AssetLoaders::Slot(std::type_index type) {
  return tables_->byType[type];
}

// The extension must include its dot, as lookups use the text from the last dot on. A second
// registration for it replaces the first.
void AssetLoaders::RegisterTemplateSource(std::string extension, TemplateTextFn read) {
  tables_->templateSources[std::move(extension)] = std::move(read);
}

AssetLoaders& AssetLoaders::Get() {
  static AssetLoaders loaders;
  return loaders;
}

const AssetLoaders::TemplateTextFn* AssetLoaders::FindTemplateSource(
    const std::string& path) const {
  const size_t dot = path.rfind('.');
  // "models/tree.txt" looks up ".txt". In "v1.2/tree" a slash follows the last dot, so the dot
  // belongs to a folder and the file has no extension.
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return nullptr;
  auto it = tables_->templateSources.find(path.substr(dot));
  return it == tables_->templateSources.end() ? nullptr : &it->second;
}

const AssetLoaders::Entry* AssetLoaders::Find(std::type_index type) const {
  auto it = tables_->byType.find(type);
  return it == tables_->byType.end() ? nullptr : &it->second;
}

// Follows the same slot steps as LoadRecord, but the key is the bare path with no scene suffix, so
// scenes sharing a store share the asset. Failures are reported at the requesting field, with the
// loader's reason attached.
std::shared_ptr<const void> LoadContext::LoadAsset(std::string_view relPath, std::type_index type,
                                                   const std::string& pointer) {
  const AssetStore* store = assets();
  const AssetLoaders::Entry* loader = AssetLoaders::Get().Find(type);
  if (!store) return Fail(pointer, "assets cannot be loaded here"), nullptr;
  if (!loader) return Fail(pointer, "no loader is registered for the field's asset kind"), nullptr;
  const std::string path(relPath);
  if (std::string why = AssetStore::CheckRelativePath(path); !why.empty()) {
    return Fail(pointer, "bad asset path \"" + path + "\": " + why), nullptr;
  }
  AssetStore::CacheEntry& slot = store->CacheSlot(type, path);
  if (slot.value) return slot.value;
  if (slot.loading) return Fail(pointer, "asset \"" + path + "\" refers back to itself"), nullptr;
  // Marked before the loader runs, because the loader receives the store and a request for this
  // same asset meanwhile must hit the check above.
  slot.loading = true;
  std::string error;
  std::shared_ptr<const void> asset = loader->load(*store, path, error);
  if (!asset) {
    store->ForgetSlot(type, path);
    // A loader may return null without giving a reason; this keeps the message from ending in a
    // bare colon.
    if (error.empty()) error = "the loader gave nothing";
    return Fail(pointer, "cannot load " + loader->kind + " \"" + path + "\": " + error), nullptr;
  }
  slot.loading = false;
  slot.value = std::move(asset);
  return slot.value;
}

}  // namespace tf
