#pragma once
// Function<R(Args...)>: holds any callable with that signature, copyable, like std::function.
// Engine headers that every component includes (field descriptions, events, routines, the log)
// keep callables in it instead of std::function, whose header alone is some 40,000 lines of
// preprocessed text in every file that includes it; this one needs only <new>, <type_traits>
// and <utility>.
//
// A callable of up to three pointers that moves without throwing is kept inside the object;
// a larger one is kept on the heap. An empty Function (default, nullptr, or made from a null
// function pointer) is false; calling one aborts with a message, in every build.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "core/Assert.h"

namespace tf {

template <typename Signature>
class Function;

template <typename R, typename... Args>
class Function<R(Args...)> {
 public:
  Function() noexcept = default;
  Function(std::nullptr_t) noexcept {}  // NOLINT: converts like std::function

  template <typename F, typename D = std::decay_t<F>>
  requires(!std::is_same_v<D, Function> && !std::is_member_pointer_v<D> &&
           std::is_invocable_r_v<R, D&, Args...>)
      Function(F&& f) {  // NOLINT: converts from any callable, like std::function
    if constexpr (std::is_pointer_v<D>) {
      if (f == nullptr) return;
    }
    if constexpr (kInline<D>) {
      ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
      ops_ = &kInlineOps<D>;
    } else {
      ::new (static_cast<void*>(buf_)) D*(new D(std::forward<F>(f)));
      ops_ = &kHeapOps<D>;
    }
  }

  Function(const Function& o) : ops_(o.ops_) {
    if (ops_) ops_->copy(o.buf_, buf_);
  }
  Function(Function&& o) noexcept : ops_(o.ops_) {
    if (ops_) ops_->move(o.buf_, buf_);
    o.ops_ = nullptr;
  }
  Function& operator=(const Function& o) {
    if (this != &o) *this = Function(o);
    return *this;
  }
  Function& operator=(Function&& o) noexcept {
    if (this != &o) {
      Reset();
      if (o.ops_) o.ops_->move(o.buf_, buf_);
      ops_ = std::exchange(o.ops_, nullptr);
    }
    return *this;
  }
  Function& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  ~Function() { Reset(); }

  explicit operator bool() const noexcept { return ops_ != nullptr; }
  friend bool operator==(const Function& f, std::nullptr_t) noexcept { return !f; }

  // Calls the held callable (which may change its own state, as with std::function).
  R operator()(Args... args) const {
    if (!ops_) detail::AssertFailed("ops_", "an empty Function was called", __FILE__, __LINE__);
    return ops_->call(buf_, std::forward<Args>(args)...);
  }

 private:
  static constexpr std::size_t kBufSize = 3 * sizeof(void*);

  template <typename D>
  static constexpr bool kInline =
      sizeof(D) <= kBufSize &&
      alignof(D) <= alignof(void*) && std::is_nothrow_move_constructible_v<D>;

  struct Ops {
    R (*call)(void* buf, Args&&... args);
    void (*copy)(const void* from, void* to);     // constructs a copy in to
    void (*move)(void* from, void* to) noexcept;  // moves into to and ends from
    void (*destroy)(void* buf) noexcept;
  };

  template <typename D>
  static D& InlineAt(void* buf) {
    return *std::launder(static_cast<D*>(buf));
  }
  template <typename D>
  static D*& HeapAt(void* buf) {
    return *std::launder(static_cast<D**>(buf));
  }
  template <typename D>
  static D* const& HeapAt(const void* buf) {
    return *std::launder(static_cast<D* const*>(buf));
  }

  template <typename D>
  static constexpr Ops kInlineOps{
      [](void* buf, Args&&... args) -> R {
        return static_cast<R>(InlineAt<D>(buf)(std::forward<Args>(args)...));
      },
      [](const void* from, void* to) { ::new (to) D(*std::launder(static_cast<const D*>(from))); },
      [](void* from, void* to) noexcept {
        D& src = InlineAt<D>(from);
        ::new (to) D(std::move(src));
        src.~D();
      },
      [](void* buf) noexcept { InlineAt<D>(buf).~D(); },
  };

  template <typename D>
  static constexpr Ops kHeapOps{
      [](void* buf, Args&&... args) -> R {
        return static_cast<R>((*HeapAt<D>(buf))(std::forward<Args>(args)...));
      },
      [](const void* from, void* to) { ::new (to) D*(new D(*HeapAt<D>(from))); },
      [](void* from, void* to) noexcept { ::new (to) D*(HeapAt<D>(from)); },
      [](void* buf) noexcept { delete HeapAt<D>(buf); },
  };

  void Reset() noexcept {
    if (ops_) std::exchange(ops_, nullptr)->destroy(buf_);
  }

  const Ops* ops_ = nullptr;
  alignas(void*) mutable unsigned char buf_[kBufSize];
};

}  // namespace tf
