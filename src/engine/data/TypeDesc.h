#pragma once
// The description of a component's or data record's fields, written once per type:
//
//   static void Describe(TypeBuilder<RotateTo>& b) {
//     b.Field("speed", &RotateTo::speed);
//     b.Op("Activate", &RotateTo::Activate);
//   }
//
// One description drives loading from scene data, saving it, and copying on instancing. What a
// member's type means in scene data is set by FieldKind<M> (engine/data/FieldKinds.h).
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Handle.h"
#include "core/SceneEvent.h"
#include "engine/data/DataContext.h"
#include "engine/data/Json.h"

namespace tf {

struct FieldDesc {
  std::string name;
  // Copies the field from one instance to another, remapping references.
  std::function<void(const void* src, void* dst, const CopyContext&)> copy;
  // Reads the field from scene data; false (with the failure on ctx) when the value is wrong.
  // Both are empty for a field that is copied but never written in scene data.
  std::function<bool(void* self, const Json& in, LoadContext& ctx, const std::string& pointer)>
      load;
  std::function<Json(const void* self, SaveContext& ctx)> save;
};

// The constant argument kind an operation takes from scene data.
enum class OpArgKind { None, Bool, Int, Float, String };

struct OpDesc {
  std::string name;
  std::function<void(void* self, const OpArg& arg)> invoke;
  OpArgKind arg = OpArgKind::None;
};

struct TypeDesc {
  std::string name;
  std::vector<FieldDesc> fields;
  std::vector<OpDesc> ops;

  void CopyFields(const void* src, void* dst, const CopyContext& ctx) const {
    for (const FieldDesc& f : fields)
      f.copy(src, dst, ctx);
  }
  const FieldDesc* FindField(std::string_view n) const {
    for (const FieldDesc& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  const OpDesc* FindOp(std::string_view n) const {
    for (const OpDesc& o : ops)
      if (o.name == n) return &o;
    return nullptr;
  }
  // Reads a {"field": value} object; fields it does not list keep their values.
  bool LoadFields(void* self, const Json& in, LoadContext& ctx, const std::string& pointer) const;
  Json SaveFields(const void* self, SaveContext& ctx) const;
};

// Copying one field's value, with references remapped. Specialised by the data layer for
// references, arrays, records and events; plain values are assigned.
template <typename M, typename = void>
struct FieldCopy {
  static void Copy(const M& src, M& dst, const CopyContext&) { dst = src; }
};

// Loading and saving one field's value: Load(json, value, ctx, pointer) -> bool and
// Save(value, ctx) -> Json. Specialised in engine/data/FieldKinds.h for every supported kind.
// A member of a type with no kind (a mesh made by code, say) is copied on instancing but is
// not part of scene data: the file may not set it and saving leaves it out.
template <typename M, typename = void>
struct FieldKind {};

template <typename M>
concept HasFieldKind = requires(const Json& j, M& m, const M& cm, LoadContext& lc, SaveContext& sc,
                                const std::string& p) {
  { FieldKind<M>::Load(j, m, lc, p) } -> std::same_as<bool>;
  { FieldKind<M>::Save(cm, sc) } -> std::same_as<Json>;
};

namespace detail {
template <typename A>
constexpr OpArgKind ArgKindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) {
    return OpArgKind::Bool;
  } else if constexpr (std::is_same_v<D, int>) {
    return OpArgKind::Int;
  } else if constexpr (std::is_same_v<D, float>) {
    return OpArgKind::Float;
  } else {
    static_assert(std::is_same_v<D, std::string>, "operations take bool, int, float or string");
    return OpArgKind::String;
  }
}

// Refuses a number (or any number in an array) outside [lo, hi], naming the element's path.
bool CheckRange(const Json& j, double lo, double hi, LoadContext& ctx, const std::string& ptr);

// The argument as the operation's type; a missing one is the type's default.
template <typename A>
std::remove_cvref_t<A> ArgAs(const OpArg& arg) {
  using D = std::remove_cvref_t<A>;
  if (const D* v = std::get_if<D>(&arg)) return *v;
  if constexpr (std::is_same_v<D, float>) {
    if (const int* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
  }
  return D{};
}
}  // namespace detail

// Builds a TypeDesc for T. The void* handed to the field and operation functions always points
// at the complete T (for components: dynamic_cast<void*>), so types with several bases are
// addressed correctly.
template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeDesc& desc) : desc_(desc) {}

  template <typename M, typename C>
  TypeBuilder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldDesc f;
    f.name = std::move(name);
    f.copy = [member](const void* src, void* dst, const CopyContext& ctx) {
      FieldCopy<M>::Copy(Self(src)->*member, Self(dst)->*member, ctx);
    };
    if constexpr (HasFieldKind<M>) {
      f.load = [member](void* self, const Json& in, LoadContext& ctx, const std::string& pointer) {
        return FieldKind<M>::Load(in, Self(self)->*member, ctx, pointer);
      };
      f.save = [member](const void* self, SaveContext& ctx) {
        return FieldKind<M>::Save(Self(self)->*member, ctx);
      };
    }
    desc_.fields.push_back(std::move(f));
    return *this;
  }

  // Limits the field just described to numbers from lo to hi (each element of a vector or
  // array field); scene data outside is refused at load with the field's path.
  TypeBuilder& Range(double lo, double hi) {
    FieldDesc& f = desc_.fields.back();
    f.load = [load = std::move(f.load), lo, hi](void* self, const Json& in, LoadContext& ctx,
                                                const std::string& pointer) {
      return load(self, in, ctx, pointer) && detail::CheckRange(in, lo, hi, ctx, pointer);
    };
    return *this;
  }

  template <typename C>
  TypeBuilder& Op(std::string name, void (C::*op)()) {
    desc_.ops.push_back({std::move(name), [op](void* self, const OpArg&) { (Self(self)->*op)(); }});
    return *this;
  }

  // An operation with one constant argument (bool, int, float or string) given by scene data.
  template <typename C, typename A>
  TypeBuilder& Op(std::string name, void (C::*op)(A)) {
    OpDesc d;
    d.name = std::move(name);
    d.arg = detail::ArgKindOf<A>();
    d.invoke = [op](void* self, const OpArg& arg) { (Self(self)->*op)(detail::ArgAs<A>(arg)); };
    desc_.ops.push_back(std::move(d));
    return *this;
  }

  static T* Self(void* p) { return static_cast<T*>(p); }
  static const T* Self(const void* p) { return static_cast<const T*>(p); }

 private:
  TypeDesc& desc_;
};

}  // namespace tf

#include "engine/data/FieldKinds.h"  // IWYU pragma: export
