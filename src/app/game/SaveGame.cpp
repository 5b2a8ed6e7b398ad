/*
 * Carries the player's progress between a running scene, a SaveRecord and the JSON text held by a
 * SaveStore. Saving goes from CaptureProgress to WriteSave, which has SaveRecordText produce the
 * text. Loading goes through ReadSave, where ParseSaveRecord checks the text against
 * SaveGameFacts, and then RestoreProgress rebuilds the shelves. Toys and parts are matched by name
 * alone, so the facts have to come from the scene the record will be restored into. A save is
 * accepted whole or not at all; a rejected one is moved aside if possible and the game starts
 * fresh.
 */
#include "app/game/SaveGame.h"

#include <algorithm>
#include <limits>

#include "app/game/SaveStore.h"
#include "core/Base64.h"
#include "core/Format.h"
#include "core/Log.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Haptics.h"
#include "engine/loop/Engine.h"
#include "engine/platform/Png.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/types/Json.h"
#include "flow/GameManager.h"
#include "flow/SaveProgress.h"
#include "levels/LevelData.h"
#include "paint/KeptPaint.h"
#include "paint/ModelPaintManager.h"
#include "paint/PaintablePart.h"
#include "paint/Settings.h"
#include "shop/ToyShop.h"
#include "ui/PanelMoney.h"

namespace tf {

namespace {

// The longest text a part's paint may take: its PNG at most twice the image's raw rows (any
// encoder stores them in less, even stored uncompressed), in base64. Checked before any of it
// is decoded.
size_t MaxPaintChars(int32_t width, int32_t height) {
  // A raw PNG row is one filter byte plus four bytes a pixel. A 2x2 image has 2 * (1 + 8) = 18 raw
  // bytes, so png is 1060 and the limit (1060 + 2) / 3 * 4 = 1416 characters. Dividing before
  // multiplying rounds up to whole base64 groups of four.
  const size_t raw = static_cast<size_t>(height) * (1 + static_cast<size_t>(width) * 4);
  const size_t png = 2 * raw + 1024;
  return (png + 2) / 3 * 4;
}

// The size a PNG file declares in its header, read before anything is decoded; false when the
// bytes do not start as a PNG file does (its signature, then the IHDR chunk).
bool PngSize(std::string_view bytes, int64_t& width, int64_t& height) {
  constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type, then
  // the width at 16 and the height at 20. The length test has to come first, as substr throws when
  // it starts past the end and be32 does no checking of its own.
  if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR")
    return false;
  // Reads a big-endian number: 00 00 02 00 gives 512. The cast to unsigned char stops bytes from
  // 0x80 up from being sign-extended, and 64 bits keep a huge declared size positive, so it simply
  // fails the size comparison.
  const auto be32 = [&](size_t at) {
    int64_t v = 0;
    for (size_t i = 0; i < 4; ++i)
      v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  width = be32(16);
  height = be32(20);
  return true;
}

// The shelf key of a toy on display: its instance's name without "(Clone)".
std::string ShelfKeyOfInstance(const std::string& name) {
  constexpr std::string_view kClone = "(Clone)";
  // Only one suffix at the very end is cut: "Robot(Clone)" gives "Robot", and a name without it
  // comes back unchanged.
  return name.ends_with(kClone) ? name.substr(0, name.size() - kClone.size()) : name;
}

// The never-painted look: one texel of an empty buffer.
bool NeverPainted(const SaveRecord::Image& image) {
  // The size is tested first, so a full-size buffer is never scanned. A single texel with a
  // nonzero byte counts as painted.
  return image.width == 1 && image.height == 1 &&
         std::all_of(image.rgba.begin(), image.rgba.end(), [](uint8_t b) { return b == 0; });
}

// A part's paint from its save text at place ("paint/Robot/Head"); false with the reason.
bool ReadPaint(const Json& value, const std::string& place, const SaveGameFacts& facts,
               SaveRecord::Image& out, std::string& reason) {
  if (!value.is_string()) {
    reason = Format("{0} is {1}, not an image", place, JsonKindName(value));
    return false;
  }
  const std::string& text = value.get_ref<const std::string&>();
  // The checks run from cheap to costly: text length before base64, then the size in the PNG
  // header before the pixels. An oversized image is thus refused before memory is spent on
  // decoding it.
  const size_t most = MaxPaintChars(facts.paintWidth, facts.paintHeight);
  if (text.size() > most) {
    reason = Format("{0} is {1} characters, more than the {2} of a {3}x{4} image", place,
                    text.size(), most, facts.paintWidth, facts.paintHeight);
    return false;
  }
  std::string png, why;
  if (!DecodeBase64(text, png, why)) {
    reason = Format("{0} is not base64 ({1})", place, why);
    return false;
  }
  int64_t w = 0, h = 0;
  if (!PngSize(png, w, h)) {
    reason = Format("{0} is not a PNG image", place);
    return false;
  }
  const bool full = w == facts.paintWidth && h == facts.paintHeight;
  if (!full && !(w == 1 && h == 1)) {
    reason = Format("{0} is {1}x{2} pixels, not {3}x{4} (or 1x1, unpainted)", place, w, h,
                    facts.paintWidth, facts.paintHeight);
    return false;
  }
  const std::shared_ptr<Texture2D> image =
      Texture2D::Decode(reinterpret_cast<const uint8_t*>(png.data()), png.size(), place, &why);
  // The size check above trusted only the header, so the decoded image has to agree with it before
  // its dimensions and pixels are stored together.
  if (!image || image->width() != w || image->height() != h) {
    reason = Format("{0}: {1}", place, image ? std::string("its size changed as decoded") : why);
    return false;
  }
  out.width = image->width();
  out.height = image->height();
  out.rgba = image->pixels();
  // Keeps the PNG bytes beside the pixels, so SaveRecordText can write them out again without
  // encoding. They are moved only now because Decode reads from them.
  out.png = std::make_shared<std::string>(std::move(png));
  return true;
}

// The "paint" of a save whose shelves are read into r: toy -> part -> image, each toy on the
// shelves and each part one the toy has. A save without paint has toys with none.
bool ReadPaints(const Json& j, const SaveGameFacts& facts, SaveRecord& r, std::string& reason) {
  const auto paint = j.find("paint");
  if (paint == j.end()) return true;
  if (!paint->is_object()) {
    reason = Format("\"paint\" is {0}, not an object", JsonKindName(*paint));
    return false;
  }
  for (const auto& [key, parts] : paint->items()) {
    const std::string place = "paint/" + key;
    if (std::find(r.shelves.begin(), r.shelves.end(), key) == r.shelves.end()) {
      reason = Format("{0}: no toy \"{1}\" is on the shelves", place, key);
      return false;
    }
    if (!parts.is_object()) {
      reason = Format("{0} is {1}, not the toy's parts", place, JsonKindName(parts));
      return false;
    }
    // The toy may be unknown to the facts, so the test in the loop compares with end() before it
    // looks at the parts.
    const auto known = facts.parts.find(key);
    for (const auto& [part, value] : parts.items()) {
      const std::string at = place + "/" + part;
      if (known == facts.parts.end() || !known->second.contains(part)) {
        reason = Format("{0}: the {1} has no part \"{2}\"", at, key, part);
        return false;
      }
      SaveRecord::Image image;
      if (!ReadPaint(value, at, facts, image, reason)) return false;
      // The toy's entry is created with its first accepted part, so a toy with an empty object in
      // the save gets no entry in r.paint.
      r.paint[key][part] = std::move(image);
    }
  }
  return true;
}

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
  // Integers may be held as signed or unsigned, and each kind is compared in its own type. Reading
  // 18446744073709551615 as int64_t would turn it into -1, and the message would be chosen by a
  // wrapped value.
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

// Counts brackets outside strings, following backslashes so that an escaped quote does not end a
// string: {"a":["]"]} gives 2. It does not check that brackets match; that is left to the parser.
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
      // One level past the limit already answers the caller, so the rest of a deep text is not
      // scanned and the result is at most 9.
      if (depth > kMaxSaveDepth) break;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// The optional "settings" object: each switch true or false, absent ones on.
bool ReadSettings(const Json& j, SaveRecord::Settings& out, std::string& reason) {
  const auto settings = j.find("settings");
  if (settings == j.end()) return true;
  if (!settings->is_object()) {
    reason = Format("\"settings\" is {0}, not an object", JsonKindName(*settings));
    return false;
  }
  for (const auto& [key, value] : settings->items()) {
    // Picks the switch the key names, or null for an unknown key. An unknown key fails the whole
    // save rather than being skipped.
    bool* to = key == "sound"     ? &out.sound
               : key == "music"   ? &out.music
               : key == "haptics" ? &out.haptics
                                  : nullptr;
    if (!to) {
      reason = Format("settings/{0} is no setting (sound, music or haptics)", key);
      return false;
    }
    if (!value.is_boolean()) {
      reason = Format("settings/{0} is {1}, not true or false", key, JsonKindName(value));
      return false;
    }
    *to = value.get<bool>();
  }
  return true;
}

}  // namespace

// Gathers what a save may refer to in this scene. A toy qualifies only if a level uses it and the
// shop has a shelf entry of the same name. Without a GameManager the facts keep their defaults,
// and without a ToyShop no toy qualifies.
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
    if (key.empty() || !shelves.contains(key)) continue;
    facts.toys.insert(key);
    // The entry is made even for a toy without paintable parts. When two levels share a toy's
    // name, their parts end up in one set.
    std::set<std::string>& parts = facts.parts[key];
    for (const PaintablePart* part :
         level->paintable.get()->GetComponentsInChildren<PaintablePart>(true))
      parts.insert(part->name());
  }
  // The lock holds the settings alive while the buffer's size is read. Without them the paint size
  // stays at the defaults of SaveGameFacts.
  if (const std::shared_ptr<const Settings> settings = Settings::self.lock();
      settings && settings->paintSDFBufferPrefab) {
    facts.paintWidth = settings->paintSDFBufferPrefab->width();
    facts.paintHeight = settings->paintSDFBufferPrefab->height();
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
  j["settings"] = {{"sound", record.settings.sound},
                   {"music", record.settings.music},
                   {"haptics", record.settings.haptics}};
  if (!record.paint.empty()) {
    Json paint = Json::object();
    for (const auto& [toy, parts] : record.paint) {
      Json images = Json::object();
      for (const auto& [part, image] : parts) {
        // A part's paint is encoded once: the PNG is kept with the image for later saves.
        std::string encoded, error;
        // An empty string counts as not encoded yet. The record is const, but the string image.png
        // points to is not, so the result can be stored there and is seen by whoever else shares
        // it.
        const std::string* png = image.png && !image.png->empty() ? image.png.get() : nullptr;
        if (!png) {
          // A failed encoding costs only this part its paint; the rest of the save is still
          // written.
          if (!EncodePng(image.width, image.height, image.rgba, encoded, error)) {
            Log::Warning("The paint of the {0}'s {1} is not saved: {2}", toy, part, error);
            continue;
          }
          if (image.png) *image.png = std::move(encoded);
          // When the bytes were moved into image.png, encoded no longer holds them, so png has to
          // point at the new owner. With no shared string, encoded itself serves until the end of
          // this pass.
          png = image.png ? image.png.get() : &encoded;
        }
        images[part] = EncodeBase64(*png);
      }
      paint[toy] = std::move(images);
    }
    j["paint"] = std::move(paint);
  }
  return WriteCanonicalJson(j);
}

// Everything is read into a local record and moved to out at the very end, so a refusal leaves out
// untouched and only sets reason. The order matters: depth before parsing, the version before
// other fields, and the shelves before the paint, which is checked against them.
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
  // The level count itself is allowed: with 5 levels, 0 to 4 are levels still to play and 5 means
  // all are done. CaptureProgress clamps to the same range.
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
    // RestoreProgress makes one toy for each entry, so a repeated name would put the same toy on
    // its shelf twice. The list keeps the order of the save.
    if (std::find(r.shelves.begin(), r.shelves.end(), key) != r.shelves.end()) {
      reason = Format("shelves/{0} \"{1}\" is on its shelf twice", i, key);
      return false;
    }
    r.shelves.push_back(key);
  }
  if (!ReadPaints(j, facts, r, reason)) return false;
  if (!ReadSettings(j, r.settings, reason)) return false;
  out = std::move(r);
  return true;
}

// Returns nothing in three cases: no save, a store that cannot be used, and a save that was
// refused. Only the second sets the unavailable flag, so a caller that needs to tell them apart
// has to pass the pointer; it may be null.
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
  // For an unreadable store the parser is not run, so reason is still the store's; otherwise
  // ParseSaveRecord supplies it. Either way the old save is moved aside before the game goes on,
  // so that the next write does not replace it.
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
  // No flag is passed on, so a file that cannot be used looks the same to the caller as a missing
  // one; only the log tells them apart.
  return ReadSave(store, facts);
}

bool WriteSaveFile(const std::filesystem::path& path, const SaveRecord& record,
                   std::string& error) {
  FileSaveStore store(path);
  return WriteSave(store, record, error);
}

// Collects the level, the shop's totals, the shelves and the paint, but leaves the settings at
// their defaults. Those belong to the engine, so the caller has to add the result of
// CaptureSettings before writing the record.
std::optional<SaveRecord> CaptureProgress(const Scene& scene) {
  const GameManager* flow = scene.FindObjectOfType<GameManager>(true);
  if (!flow) return std::nullopt;
  SaveRecord r;
  r.level = std::clamp<int32_t>(flow->lvlIdx, 0, static_cast<int32_t>(flow->levels.size()));
  if (const ToyShop* shop = scene.FindObjectOfType<ToyShop>(true)) {
    // ReadCount refuses negative numbers, and one refused field makes the whole save unusable, so
    // negative totals are stored as 0.
    r.money = std::max(shop->totalMoney, 0);
    r.income = std::max(shop->totalIncome, 0);
    r.shelves = shop->shelvedKeys();
  }
  // Each part's paint goes with the shelved toy it is a part of.
  if (const KeptPaint* kept = KeptPaint::Find(scene)) {
    for (const KeptPaint::Shown& shown : kept->shown()) {
      const Texture2D& paint = *shown.paint;
      const SceneObject& part = *shown.part.get();
      // Once a texture has released its pixels there is nothing to copy, so the part goes into the
      // record without paint.
      if (paint.pixelsReleased()) continue;
      SaveRecord::Image image{paint.width(), paint.height(), paint.pixels(), shown.png};
      if (NeverPainted(image)) continue;
      // Climbs from the part's parent to the nearest ancestor whose name is on the shelves: Head
      // below "Robot(Clone)" is stored as paint["Robot"]["Head"]. Paint of a toy that is not
      // shelved finds no match and is dropped, which keeps the rule ReadPaints enforces. The break
      // has to follow the move, as image is spent by then.
      for (const Transform* t = part.transform().parent(); t; t = t->parent()) {
        const std::string key = ShelfKeyOfInstance(t->object().name());
        if (std::find(r.shelves.begin(), r.shelves.end(), key) == r.shelves.end()) continue;
        r.paint[key][part.name()] = std::move(image);
        break;
      }
    }
  }
  return r;
}

void KeepPaintForSaves(Scene& scene) {
  KeptPaint::Of(scene).keep = true;
}

// Expects a record already checked against this scene, and skips a shelf name that no level's toy
// carries. Without a ToyShop only the level is restored.
void RestoreProgress(Scene& scene, const SaveRecord& record) {
  GameManager* flow = scene.FindObjectOfType<GameManager>(true);
  if (!flow) return;
  flow->lvlIdx = record.level;
  ToyShop* shop = scene.FindObjectOfType<ToyShop>(true);
  if (!shop) return;
  const ModelPaintManager* painting = scene.FindObjectOfType<ModelPaintManager>(true);
  for (const std::string& key : record.shelves) {
    for (const RecordRef<LevelData>& level : flow->levels) {
      // The first level with this toy supplies both the template and the income per second; the
      // break below keeps later levels with the same toy from shelving it again.
      if (ToyKeyOf(level.get()) != key) continue;
      SceneObject* toy = scene.Instantiate(*level->paintable.get());
      if (!toy) break;
      // Each part shows its paint as the painting stage left it, and is given its saved paint
      // before the toy is shelved: shelving lets its paint components go, and each part bakes
      // what it was given as it goes.
      const auto paint = record.paint.find(key);
      KeptPaint& kept = KeptPaint::Of(scene);
      for (PaintablePart* part : toy->GetComponentsInChildren<PaintablePart>(true)) {
        MeshRenderer* renderer = part->GetComponent<MeshRenderer>();
        // The painted look is set only on parts that have a paint buffer. This happens even when
        // the save holds no paint for the toy, so unpainted parts get the same material as after
        // the painting stage.
        if (painting && renderer && part->paintSDFBuffer())
          renderer->SetMaterial(painting->OutputMaterial(*part));
        if (paint == record.paint.end()) continue;
        const auto image = paint->second.find(part->name());
        if (image != paint->second.end()) kept.Give(part->object(), image->second);
      }
      shop->Shelve(*toy, level->incomePerSec);
      break;
    }
  }
  // The totals are set after the loop so that the saved amounts stand, whatever shelving the toys
  // did to them. The money panel is handed the same amount.
  shop->totalMoney = record.money;
  shop->totalIncome = record.income;
  PanelMoney::SetMoney(record.money);
}

SaveRecord::Settings CaptureSettings(Engine& engine) {
  SaveRecord::Settings s;
  const AudioSystem& audio = AudioSystem::Of(engine);
  s.sound = audio.soundOn();
  s.music = audio.musicOn();
  s.haptics = HapticsSystem::Of(engine).on();
  return s;
}

// Applies what CaptureSettings reads. It needs only the engine, so it does not depend on a scene
// or on RestoreProgress having run.
void RestoreSettings(Engine& engine, const SaveRecord::Settings& settings) {
  AudioSystem& audio = AudioSystem::Of(engine);
  audio.SetSoundOn(settings.sound);
  audio.SetMusicOn(settings.music);
  HapticsSystem::Of(engine).SetOn(settings.haptics);
}

bool SceneKeepsProgress(const Scene& scene) {
  const SaveProgress* sw = scene.FindObjectOfType<SaveProgress>(true);
  // A scene without a SaveProgress component keeps progress; only a component with keepProgress
  // off turns it off.
  return !sw || sw->keepProgress;
}

// With xdgDataHome "/data" the result is /data/toyforge/save.json. A relative value such as "data"
// is ignored, as the XDG rules ask, and home "/home/u" then gives
// /home/u/.local/share/toyforge/save.json. With neither usable the path is empty, which callers
// have to check for. No folder is created here.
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
