#pragma once
// Where a save's text lives: a file in the window (written atomically), a key of the browser's
// storage on the web page. The save's reading, checking and moving aside (SaveGame.h) sit on
// top of this and are the same for every place.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tf {

class SaveStore {
 public:
  enum class Found {
    kNothing,      // no save yet: a fresh start, without a word
    kText,         // the save's text
    kUnreadable,   // something is there but cannot be read: it is to be moved aside
    kUnavailable,  // the place itself refuses (storage switched off): progress is not kept
  };

  virtual ~SaveStore() = default;
  // The save's place in messages: its path, or "toyforge.save" in the browser's storage.
  virtual std::string Name() const = 0;
  // Where MoveAside puts a save that cannot be used, in messages.
  virtual std::string AsideName() const = 0;
  // The save's text in text; the reason in reason when it is unreadable or unavailable.
  virtual Found Read(std::string& text, std::string& reason) = 0;
  // Replaces the save with text whole (never a part of it); false with the reason in error.
  virtual bool Write(std::string_view text, std::string& error) = 0;
  // Moves the save (whose text Read gave, text) to AsideName, replacing what was there, so the
  // next write starts a new save; false with the reason in error.
  virtual bool MoveAside(const std::string& text, std::string& error) = 0;
};

// A save file: read only when it is a regular file, written atomically (the folder is made
// when missing), moved aside by renaming it to path + ".bad".
class FileSaveStore final : public SaveStore {
 public:
  explicit FileSaveStore(std::filesystem::path path) : path_(std::move(path)) {}
  const std::filesystem::path& path() const { return path_; }

  std::string Name() const override { return path_.string(); }
  std::string AsideName() const override;
  Found Read(std::string& text, std::string& reason) override;
  bool Write(std::string_view text, std::string& error) override;
  bool MoveAside(const std::string& text, std::string& error) override;

 private:
  std::filesystem::path path_;
};

// A store of named texts whose every write replaces a value whole, as the browser's
// localStorage is. Any call may be refused (storage switched off, full, or throwing).
class KeyValueStorage {
 public:
  enum class Got { kMissing, kValue, kRefused };
  virtual ~KeyValueStorage() = default;
  // The storage in messages ("the browser's storage").
  virtual std::string Name() const = 0;
  // The value of key in value, or the reason it was refused in error.
  virtual Got Get(const std::string& key, std::string& value, std::string& error) = 0;
  virtual bool Set(const std::string& key, std::string_view value, std::string& error) = 0;
  virtual bool Remove(const std::string& key, std::string& error) = 0;
};

// A save kept under one key of a key-value storage; moved aside to key + ".bad".
class KeyedSaveStore final : public SaveStore {
 public:
  KeyedSaveStore(std::unique_ptr<KeyValueStorage> storage, std::string key)
      : storage_(std::move(storage)), key_(std::move(key)) {}
  const std::string& key() const { return key_; }

  std::string Name() const override;
  std::string AsideName() const override;
  Found Read(std::string& text, std::string& reason) override;
  bool Write(std::string_view text, std::string& error) override;
  bool MoveAside(const std::string& text, std::string& error) override;

 private:
  std::unique_ptr<KeyValueStorage> storage_;
  std::string key_;
};

}  // namespace tf
