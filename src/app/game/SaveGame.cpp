#include "app/game/SaveGame.h"

#include <algorithm>
#include <limits>

#include "app/game/SaveStore.h"
#include "core/Format.h"
#include "core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/types/Json.h"
#include "flow/GameManager.h"
#include "flow/SaveProgress.h"
#include "levels/LevelData.h"
#include "shop/ToyShop.h"
#include "ui/PanelMoney.h"

namespace tf {

namespace {

// The shelf key of a level's toy: its template's name, which its instance carries before
// "(Clone)". Empty when the level has no toy.
std::string ToyKeyOf(const LevelData* level) {
  if (!level) return {};
  const SceneObject* toy = level->paintable.get();
  return toy ? toy->name() : std::string();
}

// A whole number between 0 and the largest 32-bit value from field key of j; false with the
// reason when it is missing or out of range.
bool ReadCount(const Json& j, const char* key, int32_t& out, std::string& reason) {
  const auto it = j.find(key);
  if (it == j.end()) {
    reason = Format("\"{0}\" is missing", key);
    return false;
  }
  if (!it->is_number_integer()) {
    reason = Format("\"{0}\" is {1}, not a whole number", key, JsonKindName(*it));
    return false;
  }
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  if (it->is_number_unsigned() ? it->get<uint64_t>() > static_cast<uint64_t>(kMax)
                               : (it->get<int64_t>() < 0 || it->get<int64_t>() > kMax)) {
    reason = Format("\"{0}\" is {1}, outside 0 to {2}", key, it->dump(), kMax);
    return false;
  }
  out = static_cast<int32_t>(it->get<int64_t>());
  return true;
}

// A save nests two levels deep; a document nested much deeper is refused before it is parsed,
// as a deep one takes the parser a long time.
constexpr int kMaxSaveDepth = 8;

int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (depth > kMaxSaveDepth) break;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

SaveGameFacts SaveGameFacts::Of(const Scene& scene) {
  SaveGameFacts facts;
  const GameManager* flow = scene.FindObjectOfType<GameManager>(true);
  if (!flow) return facts;
  facts.levelCount = static_cast<int32_t>(flow->levels.size());
  std::set<std::string> shelves;
  if (const ToyShop* shop = scene.FindObjectOfType<ToyShop>(true)) {
    for (const ToyShop::ShelfData& entry : shop->shelfData)
      shelves.insert(entry.name);
  }
  for (const RecordRef<LevelData>& level : flow->levels) {
    const std::string key = ToyKeyOf(level.get());
    if (!key.empty() && shelves.contains(key)) facts.toys.insert(key);
  }
  return facts;
}

std::string SaveRecordText(const SaveRecord& record) {
  Json j = Json::object();
  j["version"] = SaveRecord::kVersion;
  j["level"] = record.level;
  j["money"] = record.money;
  j["income"] = record.income;
  j["shelves"] = record.shelves;
  return WriteCanonicalJson(j);
}

bool ParseSaveRecord(std::string_view text, const SaveGameFacts& facts, SaveRecord& out,
                     std::string& reason) {
  if (NestingDepth(text) > kMaxSaveDepth) {
    reason = Format("nested deeper than {0} levels", kMaxSaveDepth);
    return false;
  }
  Json j;
  std::string pointer, error;
  if (!ParseJson(text, j, pointer, error)) {
    reason = pointer.empty() ? "not JSON: " + error : Format("{0} at {1}", error, pointer);
    return false;
  }
  if (!j.is_object()) {
    reason = Format("the save is {0}, not an object", JsonKindName(j));
    return false;
  }
  const auto version = j.find("version");
  if (version == j.end() || !version->is_number_integer() ||
      version->get<int64_t>() != SaveRecord::kVersion) {
    reason = version == j.end()
                 ? std::string("\"version\" is missing")
                 : Format("version {0} is not {1}", version->dump(), SaveRecord::kVersion);
    return false;
  }
  SaveRecord r;
  if (!ReadCount(j, "level", r.level, reason) || !ReadCount(j, "money", r.money, reason) ||
      !ReadCount(j, "income", r.income, reason))
    return false;
  if (r.level > facts.levelCount) {
    reason = Format("\"level\" is {0}, past the last level (0 to {1}, {1}: all played)", r.level,
                    facts.levelCount);
    return false;
  }
  const auto shelves = j.find("shelves");
  if (shelves == j.end() || !shelves->is_array()) {
    reason = shelves == j.end() ? std::string("\"shelves\" is missing")
                                : Format("\"shelves\" is {0}, not a list", JsonKindName(*shelves));
    return false;
  }
  for (size_t i = 0; i < shelves->size(); ++i) {
    const Json& s = (*shelves)[i];
    if (!s.is_string()) {
      reason = Format("shelves/{0} is {1}, not a toy's name", i, JsonKindName(s));
      return false;
    }
    const std::string key = s.get<std::string>();
    if (!facts.toys.contains(key)) {
      reason = Format("shelves/{0} \"{1}\" names no toy on a shelf", i, key);
      return false;
    }
    if (std::find(r.shelves.begin(), r.shelves.end(), key) != r.shelves.end()) {
      reason = Format("shelves/{0} \"{1}\" is on its shelf twice", i, key);
      return false;
    }
    r.shelves.push_back(key);
  }
  out = std::move(r);
  return true;
}

std::optional<SaveRecord> ReadSave(SaveStore& store, const SaveGameFacts& facts,
                                   bool* unavailable) {
  if (unavailable) *unavailable = false;
  std::string text, reason;
  const SaveStore::Found found = store.Read(text, reason);
  if (found == SaveStore::Found::kNothing) return std::nullopt;
  if (found == SaveStore::Found::kUnavailable) {
    if (unavailable) *unavailable = true;
    Log::Warning("Save {0} cannot be used ({1}); progress is not kept", store.Name(), reason);
    return std::nullopt;
  }
  SaveRecord record;
  if (found == SaveStore::Found::kUnreadable || !ParseSaveRecord(text, facts, record, reason)) {
    std::string error;
    if (!store.MoveAside(text, error)) {
      Log::Warning("Save {0} cannot be read ({1}) nor moved aside ({2}); the game starts fresh",
                   store.Name(), reason, error);
    } else {
      Log::Warning("Save {0} cannot be read ({1}); it is moved to {2} and the game starts fresh",
                   store.Name(), reason, store.AsideName());
    }
    return std::nullopt;
  }
  return record;
}

bool WriteSave(SaveStore& store, const SaveRecord& record, std::string& error) {
  return store.Write(SaveRecordText(record), error);
}

std::optional<SaveRecord> ReadSaveFile(const std::filesystem::path& path,
                                       const SaveGameFacts& facts) {
  FileSaveStore store(path);
  return ReadSave(store, facts);
}

bool WriteSaveFile(const std::filesystem::path& path, const SaveRecord& record,
                   std::string& error) {
  FileSaveStore store(path);
  return WriteSave(store, record, error);
}

std::optional<SaveRecord> CaptureProgress(const Scene& scene) {
  const GameManager* flow = scene.FindObjectOfType<GameManager>(true);
  if (!flow) return std::nullopt;
  SaveRecord r;
  r.level = std::clamp<int32_t>(flow->lvlIdx, 0, static_cast<int32_t>(flow->levels.size()));
  if (const ToyShop* shop = scene.FindObjectOfType<ToyShop>(true)) {
    r.money = std::max(shop->totalMoney, 0);
    r.income = std::max(shop->totalIncome, 0);
    r.shelves = shop->shelvedKeys();
  }
  return r;
}

void RestoreProgress(Scene& scene, const SaveRecord& record) {
  GameManager* flow = scene.FindObjectOfType<GameManager>(true);
  if (!flow) return;
  flow->lvlIdx = record.level;
  ToyShop* shop = scene.FindObjectOfType<ToyShop>(true);
  if (!shop) return;
  for (const std::string& key : record.shelves) {
    for (const RecordRef<LevelData>& level : flow->levels) {
      if (ToyKeyOf(level.get()) != key) continue;
      if (SceneObject* toy = scene.Instantiate(*level->paintable.get()))
        shop->Shelve(*toy, level->incomePerSec);
      break;
    }
  }
  shop->totalMoney = record.money;
  shop->totalIncome = record.income;
  PanelMoney::SetMoney(record.money);
}

bool SceneKeepsProgress(const Scene& scene) {
  const SaveProgress* sw = scene.FindObjectOfType<SaveProgress>(true);
  return !sw || sw->keepProgress;
}

std::filesystem::path DefaultSavePath(const char* xdgDataHome, const char* home) {
  std::filesystem::path base;
  if (xdgDataHome && *xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute()) {
    base = xdgDataHome;
  } else if (home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return base / "toyforge" / "save.json";
}

}  // namespace tf
