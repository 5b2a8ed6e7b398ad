#pragma once
// The browser's storage for the web page's save: window.localStorage, whose setItem replaces a
// value whole and synchronously, so a page closed mid-write leaves the old save or the new one.
// A browser that refuses it (storage switched off, a private window's limits, a full quota)
// throws; each refusal comes back as the error's name and message.
#include <memory>
#include <string>

#include "app/game/SaveStore.h"

namespace tf {

// The key the page keeps its progress under unless --save names another.
inline constexpr const char* kWebSaveKey = "toyforge.save";

class LocalStorage final : public KeyValueStorage {
 public:
  std::string Name() const override { return "the browser's storage"; }
  Got Get(const std::string& key, std::string& value, std::string& error) override;
  bool Set(const std::string& key, std::string_view value, std::string& error) override;
  bool Remove(const std::string& key, std::string& error) override;
};

// The web page's save places: --save's key, else kWebSaveKey, in window.localStorage.
std::unique_ptr<SaveStore> BrowserSavePlace(const std::string& name);

}  // namespace tf
