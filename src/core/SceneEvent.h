#pragma once
// SceneEvent: a list of listeners raised synchronously in the order they were added.
// - Calls bound in scene data (persistent calls: a component and the name of one of its
//   operations) come first, in the order the data lists them.
// - A listener added during a raise is first called on the next raise; one removed during a
//   raise is not called again, even later in the same raise.
// - A listener added with an owner check is skipped once the check says its owner is gone, so
//   a destroyed receiver is never called.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/Handle.h"

namespace tf {

// A constant argument that scene data may give a bound operation.
using OpArg = std::variant<std::monostate, bool, int, float, std::string>;

struct PersistentCall {
  HandleId target;  // a component
  std::string op;   // the name of one of its operations
  OpArg arg;
};

// Installed by the engine: runs a persistent call if its target still exists.
using PersistentCallInvoker = void (*)(const PersistentCall&);
void SetPersistentCallInvoker(PersistentCallInvoker invoker);
PersistentCallInvoker GetPersistentCallInvoker();
void InvokePersistentCall(const PersistentCall& call);

using ListenerId = uint64_t;

template <typename... Args>
class SceneEvent {
 public:
  using Fn = std::function<void(Args...)>;
  using AliveFn = std::function<bool()>;

  SceneEvent() = default;
  SceneEvent(const SceneEvent&) = delete;
  SceneEvent& operator=(const SceneEvent&) = delete;
  SceneEvent(SceneEvent&&) = default;
  SceneEvent& operator=(SceneEvent&&) = default;

  ListenerId AddListener(Fn fn) { return Add(std::move(fn), nullptr); }
  // The listener is skipped (and dropped) once alive() returns false.
  ListenerId AddListener(AliveFn alive, Fn fn) { return Add(std::move(fn), std::move(alive)); }

  void RemoveListener(ListenerId id) {
    for (auto& e : listeners_) {
      if (e->id == id && !e->removed) {
        e->removed = true;
        dirty_ = true;
      }
    }
    Compact();
  }
  // Removes every listener added by code; persistent calls stay.
  void RemoveAllListeners() {
    for (auto& e : listeners_)
      e->removed = true;
    dirty_ = true;
    Compact();
  }

  void Invoke(Args... args) {
    for (const PersistentCall& call : std::vector<PersistentCall>(persistent)) {
      InvokePersistentCall(call);
    }
    ++depth_;
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
      std::shared_ptr<Entry> e = listeners_[i];  // keeps it alive if the list changes
      if (e->removed) continue;
      if (e->alive && !e->alive()) {
        e->removed = true;
        dirty_ = true;
        continue;
      }
      e->fn(args...);
    }
    --depth_;
    Compact();
  }

  size_t ListenerCount() const {
    size_t n = 0;
    for (const auto& e : listeners_)
      n += e->removed ? 0 : 1;
    return n;
  }

  // Bound in scene data; saved and copied with the component that owns the event.
  std::vector<PersistentCall> persistent;

 private:
  struct Entry {
    ListenerId id;
    Fn fn;
    AliveFn alive;
    bool removed = false;
  };

  ListenerId Add(Fn fn, AliveFn alive) {
    ListenerId id = ++nextId_;
    listeners_.push_back(std::make_shared<Entry>(Entry{id, std::move(fn), std::move(alive)}));
    return id;
  }

  void Compact() {
    if (depth_ > 0 || !dirty_) return;
    std::erase_if(listeners_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
    dirty_ = false;
  }

  std::vector<std::shared_ptr<Entry>> listeners_;
  ListenerId nextId_ = 0;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace tf
