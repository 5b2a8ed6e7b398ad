#include "app/game/SaveStore.h"

#include "core/AtomicFile.h"
#include "core/FileRead.h"
#include "core/Format.h"

namespace tf {

namespace {

// A save is a few hundred bytes and the paint of the toys on display: some kilobytes a painted
// part (a few flat colours), at most about 700 KB for each of the six toys' 52 parts. Anything
// larger is not a save.
constexpr size_t kMaxSaveBytes = size_t{64} << 20;

}  // namespace

std::string FileSaveStore::AsideName() const {
  std::filesystem::path aside = path_;
  aside += ".bad";
  return aside.string();
}

SaveStore::Found FileSaveStore::Read(std::string& text, std::string& reason) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path_, ec))) return Found::kNothing;
  return ReadRegularFile(path_, text, reason, kMaxSaveBytes) ? Found::kText : Found::kUnreadable;
}

bool FileSaveStore::Write(std::string_view text, std::string& error) {
  if (path_.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    if (ec) {
      error = Format("{0}: its folder cannot be made: {1}", path_.string(), ec.message());
      return false;
    }
  }
  return WriteFileAtomically(path_, text, error);
}

bool FileSaveStore::MoveAside(const std::string& /*text*/, std::string& error) {
  std::error_code ec;
  std::filesystem::rename(path_, AsideName(), ec);
  if (ec) error = ec.message();
  return !ec;
}

std::string KeyedSaveStore::Name() const {
  return Format("\"{0}\" in {1}", key_, storage_->Name());
}

std::string KeyedSaveStore::AsideName() const {
  return Format("\"{0}.bad\"", key_);
}

SaveStore::Found KeyedSaveStore::Read(std::string& text, std::string& reason) {
  switch (storage_->Get(key_, text, reason)) {
    case KeyValueStorage::Got::kMissing:
      return Found::kNothing;
    case KeyValueStorage::Got::kRefused:
      return Found::kUnavailable;
    case KeyValueStorage::Got::kValue:
      break;
  }
  if (text.size() > kMaxSaveBytes) {
    reason = Format("{0} bytes, larger than a save", text.size());
    return Found::kUnreadable;
  }
  return Found::kText;
}

bool KeyedSaveStore::Write(std::string_view text, std::string& error) {
  if (storage_->Set(key_, text, error)) return true;
  error = Format("{0}: {1}", Name(), error);
  return false;
}

bool KeyedSaveStore::MoveAside(const std::string& text, std::string& error) {
  // The bad save is kept as it was, for a look; then the key is cleared for a new save. When
  // the copy is refused the key is left as it is.
  return storage_->Set(key_ + ".bad", text, error) && storage_->Remove(key_, error);
}

}  // namespace tf
