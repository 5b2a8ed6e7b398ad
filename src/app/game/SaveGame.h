#pragma once
// The kept progress of the game between runs: the level in play, the shop's money and income,
// the toys on its shelves with their paint, and the settings panel's switches. A save is a JSON
// document written atomically (the old file or the new one, never a part of either); one that
// cannot be read is moved aside with a warning and the game starts fresh.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "paint/KeptPaint.h"

namespace tf {

class Engine;
class Scene;

struct SaveRecord {
  // Paint came after the first saves and is optional: a save without it reads as toys with no
  // paint, and a build that knows no paint reads a save with it as one without. Both read the
  // same version.
  static constexpr int kVersion = 1;
  using Image = KeptPaint::Image;

  int32_t level = 0;   // the level to play, from 0; the level count once every level is done
  int32_t money = 0;   // the shop's money
  int32_t income = 0;  // the shop's income per tick
  std::vector<std::string> shelves;  // the shelf keys of the toys on display, in order
  // The baked paint of the shelved toys' painted parts: shelf key -> part name -> paint.
  // Parts never painted are left out.
  std::map<std::string, std::map<std::string, Image>> paint;
  // The settings panel's switches; a save without them has every one on.
  struct Settings {
    bool sound = true;
    bool music = true;
    bool haptics = true;
    bool operator==(const Settings&) const = default;
  };
  Settings settings;

  bool operator==(const SaveRecord&) const = default;
};

// What a save is checked against: the game's levels and shelves.
struct SaveGameFacts {
  int32_t levelCount = 0;
  std::set<std::string> toys;  // the shelf keys of the levels' toys that have a shelf
  std::map<std::string, std::set<std::string>> parts;  // each toy's paintable parts, by name
  // The size of a part's paint (its paint buffer's); a part never painted bakes to 1x1.
  int32_t paintWidth = 0;
  int32_t paintHeight = 0;
  static SaveGameFacts Of(const Scene& scene);
};

// The save's text (canonical JSON with a trailing newline). Each part's paint is a PNG image in
// base64: "paint": {"Robot": {"Head": "iVBORw0KGgo..."}}.
std::string SaveRecordText(const SaveRecord& record);
// Reads a save's text; false with a short reason ("not JSON: ...", "\"money\" is -1, outside 0
// to 2147483647", "paint/Robot/Head is not a PNG image") when it cannot be used. An image's
// size is checked before it is decoded.
bool ParseSaveRecord(std::string_view text, const SaveGameFacts& facts, SaveRecord& out,
                     std::string& reason);

class SaveStore;

// Reads the save in store: nothing when there is none. One that cannot be read is moved aside
// (a file to path + ".bad", a key to key + ".bad", replacing an older one) with one warning line
// naming the save and the reason, and nothing is returned. A store that refuses to be read
// (the browser's storage switched off) is one warning line too, and sets *unavailable.
std::optional<SaveRecord> ReadSave(SaveStore& store, const SaveGameFacts& facts,
                                   bool* unavailable = nullptr);
// Replaces the save in store with record's text whole; false with the reason in error.
bool WriteSave(SaveStore& store, const SaveRecord& record, std::string& error);

// Reads the save at path: nothing when there is none. One that cannot be read is renamed to
// path + ".bad" (replacing an older one) with one warning line naming the file and the reason,
// and nothing is returned.
std::optional<SaveRecord> ReadSaveFile(const std::filesystem::path& path,
                                       const SaveGameFacts& facts);
// Writes the save atomically, making its folder when missing; false with the reason in error.
bool WriteSaveFile(const std::filesystem::path& path, const SaveRecord& record, std::string& error);

// The progress of the game in scene; nothing when the scene has no level flow. The paint is the
// paint the scene keeps (KeptPaint), which it keeps once KeepPaintForSaves was called.
std::optional<SaveRecord> CaptureProgress(const Scene& scene);
// From now on the parts of toys put on display keep their baked paint in memory for the save.
void KeepPaintForSaves(Scene& scene);
// Puts a save's progress into a freshly loaded scene before its first frame: the level the flow
// starts at, the shop's totals and each toy back on its shelf with its paint (baked, as a
// shelved toy's is, when its paint components go at the end of the first frame).
void RestoreProgress(Scene& scene, const SaveRecord& record);
// The engine's switches the settings panel shows (sound, music, haptics), and putting a save's
// back.
SaveRecord::Settings CaptureSettings(Engine& engine);
void RestoreSettings(Engine& engine, const SaveRecord::Settings& settings);
// False when the scene's SaveProgress switch turns saving off.
bool SceneKeepsProgress(const Scene& scene);

// The save of a windowed run: $XDG_DATA_HOME/toyforge/save.json, else
// ~/.local/share/toyforge/save.json; empty when neither variable gives a folder.
std::filesystem::path DefaultSavePath(const char* xdgDataHome, const char* home);

}  // namespace tf
