#pragma once
// Ref<T>: a non-owning handle to a scene object or a component. It reads as empty once its
// target has been destroyed (at the end of the frame in which Destroy was asked for), so
// "if it still exists" is written `if (ref)`.
#include <type_traits>

#include "core/Assert.h"
#include "core/Handle.h"
#include "engine/scene/Fwd.h"

namespace tf {

namespace detail {
template <typename T>
constexpr HandleTable::Kind RefKind() {
  return std::is_same_v<std::remove_const_t<T>, SceneObject> ? HandleTable::Kind::Object
                                                             : HandleTable::Kind::Component;
}
}  // namespace detail

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? HandleOf(target) : HandleId{}) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  // Wraps a raw id; the caller has checked that it names a T (scene data does).
  static Ref FromId(HandleId id) {
    Ref r;
    r.id_ = id;
    return r;
  }

  T* get() const {
    void* p = HandleTable::Get().Resolve(id_, detail::RefKind<T>());
    if (!p) return nullptr;
    if constexpr (detail::RefKind<T>() == HandleTable::Kind::Object) {
      return static_cast<T*>(p);
    } else {
      Component* c = static_cast<Component*>(p);
      // FromId trusts its caller; a component of another type here would be cast blindly.
      TF_ASSERT(dynamic_cast<T*>(c) != nullptr, "Ref resolved to a component of another type");
      return static_cast<T*>(c);
    }
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  HandleId id() const { return id_; }
  void Reset() { id_ = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  static HandleId HandleOf(T* target) { return target->handle(); }
  HandleId id_;
};

}  // namespace tf
