#pragma once
// What a type's Describe needs: the definitions of TypeBuilder's Field and Op, the default
// copy, and every field kind (engine/data/FieldKinds.h). Included by the .cpp files that write
// a description, never by a component's header (engine/types/TypeDesc.h is the light half).
// The JSON library stays out: a field kind here only passes JSON values by reference to the
// data layer's .cpp files, which read and write them (engine/types/Json.h).
#include <concepts>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/SceneEvent.h"
#include "engine/types/DataContext.h"
#include "engine/types/JsonFwd.h"
#include "engine/types/TypeDesc.h"

namespace tf {

// Copying one field's value, with references remapped. Specialised by the data layer for
// references, arrays, records and events; plain values are assigned.
template <typename M, typename>
struct FieldCopy {
  static void Copy(const M& src, M& dst, const CopyContext&) { dst = src; }
};

// Loading and saving one field's value: Load(json, value, ctx, pointer) -> bool and
// Save(value, ctx, json&), which writes the value into the JSON it is given. Specialised in
// engine/data/FieldKinds.h for every supported kind. A kind whose work needs the JSON library
// declares its functions in its header and defines them in a .cpp that includes
// engine/types/Json.h, so describing a type never compiles JSON code.
// A member of a type with no kind (a mesh made by code, say) is copied on instancing but is
// not part of scene data: the file may not set it and saving leaves it out.
template <typename M, typename>
struct FieldKind {};

template <typename M>
concept HasFieldKind = requires(const Json& j, Json& out, M& m, const M& cm, LoadContext& lc,
                                SaveContext& sc, const std::string& p) {
  { FieldKind<M>::Load(j, m, lc, p) } -> std::same_as<bool>;
  { FieldKind<M>::Save(cm, sc, out) } -> std::same_as<void>;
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

// The argument as the operation's type; a missing one is the type's default.
template <typename A>
std::remove_cvref_t<A> ArgAs(const OpArg& arg) {
  using D = std::remove_cvref_t<A>;
  if (const D* v = arg.If<D>()) return *v;
  if constexpr (std::is_same_v<D, float>) {
    if (const int* i = arg.If<int>()) return static_cast<float>(*i);
  }
  return D{};
}
// Refuses a number (or any number in an array) outside [lo, hi], naming the element's path.
bool CheckRange(const Json& j, double lo, double hi, LoadContext& ctx, const std::string& ptr);
// Refuses a number (or any number in an array) that is not one of allowed, naming the path.
bool CheckOneOf(const Json& j, const std::vector<double>& allowed, LoadContext& ctx,
                const std::string& ptr);
}  // namespace detail

template <typename T>
template <typename M, typename C>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, M C::*member) {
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
    f.save = [member](const void* self, SaveContext& ctx, Json& out) {
      FieldKind<M>::Save(Self(self)->*member, ctx, out);
    };
  }
  desc_.fields.push_back(std::move(f));
  return *this;
}

template <typename T>
TypeBuilder<T>& TypeBuilder<T>::Range(double lo, double hi) {
  FieldDesc& f = desc_.fields.back();
  f.load = [load = std::move(f.load), lo, hi](void* self, const Json& in, LoadContext& ctx,
                                              const std::string& pointer) {
    return load(self, in, ctx, pointer) && detail::CheckRange(in, lo, hi, ctx, pointer);
  };
  return *this;
}

template <typename T>
TypeBuilder<T>& TypeBuilder<T>::Check(Function<std::string(const T&)> check) {
  FieldDesc& f = desc_.fields.back();
  f.load = [load = std::move(f.load), check = std::move(check)](
               void* self, const Json& in, LoadContext& ctx, const std::string& pointer) {
    if (!load(self, in, ctx, pointer)) return false;
    const std::string wrong = check(*Self(self));
    return wrong.empty() || ctx.Fail(pointer, wrong);
  };
  return *this;
}

template <typename T>
TypeBuilder<T>& TypeBuilder<T>::OneOf(std::initializer_list<double> allowed) {
  FieldDesc& f = desc_.fields.back();
  f.load = [load = std::move(f.load), values = std::vector<double>(allowed)](
               void* self, const Json& in, LoadContext& ctx, const std::string& pointer) {
    return load(self, in, ctx, pointer) && detail::CheckOneOf(in, values, ctx, pointer);
  };
  return *this;
}

template <typename T>
TypeBuilder<T>& TypeBuilder<T>::CheckWhole(
    Function<bool(const T& self, LoadContext& ctx, const std::string& pointer)> fn) {
  desc_.check = [fn = std::move(fn)](const void* self, LoadContext& ctx,
                                     const std::string& pointer) {
    return fn(*Self(self), ctx, pointer);
  };
  return *this;
}

template <typename T>
template <typename C>
TypeBuilder<T>& TypeBuilder<T>::Op(std::string name, void (C::*op)()) {
  desc_.ops.push_back({std::move(name), [op](void* self, const OpArg&) { (Self(self)->*op)(); }});
  return *this;
}

template <typename T>
template <typename C, typename A>
TypeBuilder<T>& TypeBuilder<T>::Op(std::string name, void (C::*op)(A)) {
  OpDesc d;
  d.name = std::move(name);
  d.arg = detail::ArgKindOf<A>();
  d.invoke = [op](void* self, const OpArg& arg) { (Self(self)->*op)(detail::ArgAs<A>(arg)); };
  desc_.ops.push_back(std::move(d));
  return *this;
}

}  // namespace tf

#include "engine/data/FieldKinds.h"  // IWYU pragma: export
