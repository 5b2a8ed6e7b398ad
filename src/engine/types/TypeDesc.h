#pragma once
// The description of a component's or data record's fields, written once per type. A type
// declares its description in its header and writes it in its .cpp, which includes
// engine/data/TypeBuilder.h (the field kinds, which reach the JSON library only through the data
// layer's .cpp files):
//
//   static void Describe(TypeBuilder<RotateTo>& b);   // RotateTo.h
//
//   void RotateTo::Describe(TypeBuilder<RotateTo>& b) {   // RotateTo.cpp
//     b.Field("speed", &RotateTo::speed);
//     b.Op("Activate", &RotateTo::Activate);
//   }
//
// One description drives loading from scene data, saving it, and copying on instancing. What a
// member's type means in scene data is set by FieldKind<M> (engine/data/FieldKinds.h). This
// header stays light (no JSON, no field kinds) because every component header includes it.
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Function.h"
#include "core/SceneEvent.h"
#include "engine/types/JsonFwd.h"

namespace tf {

class Component;  // a type described here may be one (the scene layer above defines it)

class CopyContext;
class LoadContext;
class SaveContext;

struct FieldDesc {
  std::string name;
  // Copies the field from one instance to another, remapping references.
  Function<void(const void* src, void* dst, const CopyContext&)> copy;
  // Reads the field from scene data; false (with the failure on ctx) when the value is wrong.
  // Saving writes the field's value into out. Both are empty for a field that is copied but
  // never written in scene data. Neither needs the JSON library where a type is described:
  // values only pass by reference.
  Function<bool(void* self, const Json& in, LoadContext& ctx, const std::string& pointer)> load;
  Function<void(const void* self, SaveContext& ctx, Json& out)> save;
};

struct OpDesc {
  std::string name;
  Function<void(void* self, const OpArg& arg)> invoke;
  OpArgKind arg = OpArgKind::None;
};

struct TypeDesc {
  std::string name;
  std::vector<FieldDesc> fields;
  std::vector<OpDesc> ops;
  // Checks a loaded value as a whole, once every field the file gives is read (references of
  // the file resolved, the templates it names loaded); false (with the failure on ctx, at the
  // path of the offending field under pointer) refuses the file. Empty for most types.
  Function<bool(const void* self, LoadContext& ctx, const std::string& pointer)> check;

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
  // Reads a {"field": value} object; fields it does not list keep their values. The type's
  // check runs on the result.
  bool LoadFields(void* self, const Json& in, LoadContext& ctx, const std::string& pointer) const;
  Json SaveFields(const void* self, SaveContext& ctx) const;
  // The same {"field": value} object written into out.
  void SaveFields(const void* self, SaveContext& ctx, Json& out) const;
};

// Copying one field's value, with references remapped; loading and saving it. Defined in
// engine/data/TypeBuilder.h and engine/data/FieldKinds.h; declared here so a type's header can
// specialise them for its own member types (declaring the members, defining them in its .cpp).
template <typename M, typename = void>
struct FieldCopy;
template <typename M, typename = void>
struct FieldKind;

// Builds a TypeDesc for T. The void* handed to the field and operation functions always points
// at the complete T (for components: dynamic_cast<void*>), so types with several bases are
// addressed correctly. Field and Op are defined in engine/data/TypeBuilder.h: a Describe written
// without it fails to link.
template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeDesc& desc) : desc_(desc) {}

  template <typename M, typename C>
  TypeBuilder& Field(std::string name, M C::*member);

  // Limits the field just described to numbers from lo to hi (each element of a vector or
  // array field); scene data outside is refused at load with the field's path.
  TypeBuilder& Range(double lo, double hi);
  // Limits the field just described to the numbers listed (each element of an array field).
  TypeBuilder& OneOf(std::initializer_list<double> allowed);

  // Checks the loaded value as a whole (TypeDesc::check), whichever fields the file gives:
  // fn(self, ctx, pointer) reports a fault with ctx.Fail(JsonChild(pointer, "field"), "...")
  // and returns false. For what one field cannot say alone, or says by being left out: an
  // entry that must be set, a list that must not be empty, a value the other fields rule out.
  TypeBuilder& CheckWhole(
      Function<bool(const T& self, LoadContext& ctx, const std::string& pointer)> fn);

  // Refuses at load a value of the field just described that check finds wrong: check reads
  // the instance once the field is loaded and returns what is wrong with it (the field's path
  // goes in front), or nothing when nothing is.
  TypeBuilder& Check(Function<std::string(const T&)> check);

  template <typename C>
  TypeBuilder& Op(std::string name, void (C::*op)());

  // An operation with one constant argument (bool, int, float or string) given by scene data.
  template <typename C, typename A>
  TypeBuilder& Op(std::string name, void (C::*op)(A));

  static T* Self(void* p) { return static_cast<T*>(p); }
  static const T* Self(const void* p) { return static_cast<const T*>(p); }

 private:
  TypeDesc& desc_;
};

namespace detail {
template <typename T>
concept HasDescribe = requires(TypeBuilder<T>& b) {
  T::Describe(b);
};
}  // namespace detail

// Nested value records: structs with their own Describe (not components), written as JSON
// objects or kept in their own files.
template <typename T>
concept ValueRecord = std::is_class_v<T> && !std::is_base_of_v<Component, T> &&
                      std::is_default_constructible_v<T> && detail::HasDescribe<T>;

}  // namespace tf
