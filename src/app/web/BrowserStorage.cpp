#include "app/web/BrowserStorage.h"

#include <emscripten/emscripten.h>

namespace {

// Each call leaves its answer (a value, or the reason for a refusal) in Module.tfStorageHeld
// and returns: the answer's length in UTF-8 bytes for a value, -1 for a missing key or done,
// -2 for a refusal. TakeHeld then copies the answer out. (The bodies are JavaScript that the C
// preprocessor and clang-format see as C++: they keep to == and no comments.)

EM_JS(int, tf_local_storage_get, (const char* key), {
  try {
    const value = window.localStorage.getItem(UTF8ToString(key));
    if (value == null) return -1;
    Module.tfStorageHeld = value;
    return lengthBytesUTF8(value);
  } catch (e) {
    Module.tfStorageHeld = e && e.name ? e.name + ": " + e.message : String(e);
    return -2;
  }
});

EM_JS(int, tf_local_storage_set, (const char* key, const char* value, int size), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value, size));
    return -1;
  } catch (e) {
    Module.tfStorageHeld = e && e.name ? e.name + ": " + e.message : String(e);
    return -2;
  }
});

EM_JS(int, tf_local_storage_remove, (const char* key), {
  try {
    window.localStorage.removeItem(UTF8ToString(key));
    return -1;
  } catch (e) {
    Module.tfStorageHeld = e && e.name ? e.name + ": " + e.message : String(e);
    return -2;
  }
});

EM_JS(int, tf_local_storage_held_size, (), { return lengthBytesUTF8(Module.tfStorageHeld || ""); });

EM_JS(void, tf_local_storage_take_held, (char* out, int size), {
  stringToUTF8(Module.tfStorageHeld || "", out, size + 1);
  Module.tfStorageHeld = null;
});

std::string TakeHeld() {
  std::string text(static_cast<size_t>(tf_local_storage_held_size()), '\0');
  // stringToUTF8 writes a terminating zero too: the string's own one past its end.
  tf_local_storage_take_held(text.data(), static_cast<int>(text.size()));
  return text;
}

}  // namespace

namespace tf {

KeyValueStorage::Got LocalStorage::Get(const std::string& key, std::string& value,
                                       std::string& error) {
  const int got = tf_local_storage_get(key.c_str());
  if (got == -1) return Got::kMissing;
  if (got == -2) {
    error = TakeHeld();
    return Got::kRefused;
  }
  value = TakeHeld();
  return Got::kValue;
}

bool LocalStorage::Set(const std::string& key, std::string_view value, std::string& error) {
  if (tf_local_storage_set(key.c_str(), value.data(), static_cast<int>(value.size())) == -1)
    return true;
  error = TakeHeld();
  return false;
}

bool LocalStorage::Remove(const std::string& key, std::string& error) {
  if (tf_local_storage_remove(key.c_str()) == -1) return true;
  error = TakeHeld();
  return false;
}

std::unique_ptr<SaveStore> BrowserSavePlace(const std::string& name) {
  return std::make_unique<KeyedSaveStore>(std::make_unique<LocalStorage>(),
                                          name.empty() ? std::string(kWebSaveKey) : name);
}

}  // namespace tf
