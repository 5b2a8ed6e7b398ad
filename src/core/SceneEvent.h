#pragma once
// SceneEvent: a list of listeners raised synchronously in the order they were added.
// - Calls bound in scene data (persistent calls: a component and the name of one of its
//   operations) come first, in the order the data lists them.
// - A listener added during a raise is first called on the next raise; one removed during a
//   raise is not called again, even later in the same raise.
// - A listener held by a ScopedConnection goes when the connection goes; keep the connection
//   in the receiver and a destroyed receiver is never called. (A listener added with an owner
//   check is skipped once the check says its owner is gone.)
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Function.h"
#include "core/Handle.h"

namespace tf {

// The constant argument kind an operation takes from scene data.
enum class OpArgKind { None, Bool, Int, Float, String };

// A constant argument that scene data may give a bound operation: none, or one bool, int,
// float or string.
class OpArg {
 public:
  OpArg() = default;
  // Each converts from the value it holds.
  OpArg(bool v) : kind_(OpArgKind::Bool), bool_(v) {}                     // NOLINT
  OpArg(int v) : kind_(OpArgKind::Int), int_(v) {}                        // NOLINT
  OpArg(float v) : kind_(OpArgKind::Float), float_(v) {}                  // NOLINT
  OpArg(std::string v) : kind_(OpArgKind::String), str_(std::move(v)) {}  // NOLINT
  OpArg(const char* v) : OpArg(std::string(v)) {}  // NOLINT: text, never a bool

  OpArgKind kind() const { return kind_; }
  // The value when it is a T (bool, int, float or std::string), else null.
  template <typename T>
  const T* If() const {
    if constexpr (std::is_same_v<T, bool>) {
      return kind_ == OpArgKind::Bool ? &bool_ : nullptr;
    } else if constexpr (std::is_same_v<T, int>) {
      return kind_ == OpArgKind::Int ? &int_ : nullptr;
    } else if constexpr (std::is_same_v<T, float>) {
      return kind_ == OpArgKind::Float ? &float_ : nullptr;
    } else {
      static_assert(std::is_same_v<T, std::string>, "an argument is bool, int, float or string");
      return kind_ == OpArgKind::String ? &str_ : nullptr;
    }
  }

 private:
  OpArgKind kind_ = OpArgKind::None;
  bool bool_ = false;
  int int_ = 0;
  float float_ = 0;
  std::string str_;
};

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
// Runs each of calls in turn, from a copy: a call may change the list it came from.
void InvokePersistentCalls(const std::vector<PersistentCall>& calls);

using ListenerId = uint64_t;

namespace detail {
// The listener list of one event. The event owns it; connections made on the event watch it,
// so a connection that outlives its event finds nothing to remove.
class ListenerList {
 public:
  virtual ~ListenerList() = default;
  virtual void Remove(ListenerId id) = 0;
  virtual bool Contains(ListenerId id) const = 0;
};
}  // namespace detail

// Owns one listener on one event: the listener is removed when the connection goes (or is
// disconnected, or assigned another one). Either side may go first: a connection whose event
// is already gone does nothing. Keep it as a member of whatever the listener calls into, so
// the listener never outlives its receiver.
class [[nodiscard]] ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(ScopedConnection&& o) noexcept
      : list_(std::move(o.list_)), id_(std::exchange(o.id_, 0)) {}
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      Disconnect();
      list_ = std::move(o.list_);
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { Disconnect(); }

  // Removes the listener now (safe during a raise: it is not called again).
  void Disconnect() {
    if (std::shared_ptr<detail::ListenerList> list = list_.lock()) list->Remove(id_);
    list_.reset();
    id_ = 0;
  }
  // True while the event exists and still holds the listener.
  bool connected() const {
    const std::shared_ptr<detail::ListenerList> list = list_.lock();
    return list && list->Contains(id_);
  }

 private:
  template <typename... Args>
  friend class SceneEvent;
  ScopedConnection(std::weak_ptr<detail::ListenerList> list, ListenerId id)
      : list_(std::move(list)), id_(id) {}

  std::weak_ptr<detail::ListenerList> list_;
  ListenerId id_ = 0;
};

template <typename... Args>
class SceneEvent {
 public:
  using Fn = Function<void(Args...)>;
  using AliveFn = Function<bool()>;

  SceneEvent() = default;
  SceneEvent(const SceneEvent&) = delete;
  SceneEvent& operator=(const SceneEvent&) = delete;
  // Connections follow the listeners to the event they were moved into.
  SceneEvent(SceneEvent&&) = default;
  SceneEvent& operator=(SceneEvent&&) = default;

  ListenerId AddListener(Fn fn) { return Listeners().Add(std::move(fn), nullptr); }
  // The listener is skipped (and dropped) once alive() returns false.
  ListenerId AddListener(AliveFn alive, Fn fn) {
    return Listeners().Add(std::move(fn), std::move(alive));
  }
  // A listener that lives as long as the returned connection.
  ScopedConnection Connect(Fn fn) {
    State& state = Listeners();
    const ListenerId id = state.Add(std::move(fn), nullptr);
    return ScopedConnection(state_, id);
  }

  void RemoveListener(ListenerId id) {
    if (state_) state_->Remove(id);
  }
  // Removes every listener added by code; persistent calls stay.
  void RemoveAllListeners() {
    if (state_) state_->RemoveAll();
  }

  void Invoke(Args... args) {
    if (!persistent.empty()) InvokePersistentCalls(persistent);
    if (!state_) return;
    // Held for the raise, so the list survives even a listener that replaces this event.
    const std::shared_ptr<State> state = state_;
    state->Invoke(args...);
  }

  size_t ListenerCount() const { return state_ ? state_->Count() : 0; }

  // Bound in scene data; saved and copied with the component that owns the event.
  std::vector<PersistentCall> persistent;

 private:
  struct Entry {
    ListenerId id;
    Fn fn;
    AliveFn alive;
    bool removed = false;
  };

  class State final : public detail::ListenerList {
   public:
    ListenerId Add(Fn fn, AliveFn alive) {
      const ListenerId id = ++nextId_;
      listeners_.push_back(std::make_shared<Entry>(Entry{id, std::move(fn), std::move(alive)}));
      return id;
    }
    void Remove(ListenerId id) override {
      for (auto& e : listeners_) {
        if (e->id == id && !e->removed) {
          e->removed = true;
          dirty_ = true;
        }
      }
      Compact();
    }
    bool Contains(ListenerId id) const override {
      for (const auto& e : listeners_)
        if (e->id == id && !e->removed) return true;
      return false;
    }
    void RemoveAll() {
      for (auto& e : listeners_)
        e->removed = true;
      dirty_ = true;
      Compact();
    }
    void Invoke(Args... args) {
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
    size_t Count() const {
      size_t n = 0;
      for (const auto& e : listeners_)
        n += e->removed ? 0 : 1;
      return n;
    }

   private:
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

  // Made on the first listener, so an event nobody listens to costs no allocation.
  State& Listeners() {
    if (!state_) state_ = std::make_shared<State>();
    return *state_;
  }

  std::shared_ptr<State> state_;
};

}  // namespace tf
