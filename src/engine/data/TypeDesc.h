#pragma once
// The description of a component's or data record's fields, written once per type:
//
//   static void Describe(TypeBuilder<RotateTo>& b) {
//     b.Field("speed", &RotateTo::speed);
//     b.Op("Activate", &RotateTo::Activate);
//   }
//
// One description drives loading from scene data, saving it, and copying on instancing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Handle.h"
#include "core/SceneEvent.h"

namespace tf {

// Maps handles inside a copied tree to their copies; other handles come back unchanged.
class CopyContext {
 public:
  virtual ~CopyContext() = default;
  virtual HandleId Remap(HandleId id) const = 0;
};

struct FieldDesc {
  std::string name;
  // Copies the field from one instance to another, remapping references.
  std::function<void(const void* src, void* dst, const CopyContext&)> copy;
};

struct OpDesc {
  std::string name;
  std::function<void(void* self, const OpArg& arg)> invoke;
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
};

// Copying one field's value, with references remapped. Specialised by the data layer for
// references, arrays and events; plain values are assigned.
template <typename M, typename = void>
struct FieldCopy {
  static void Copy(const M& src, M& dst, const CopyContext&) { dst = src; }
};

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
    desc_.fields.push_back(std::move(f));
    return *this;
  }

  template <typename C>
  TypeBuilder& Op(std::string name, void (C::*op)()) {
    desc_.ops.push_back({std::move(name), [op](void* self, const OpArg&) { (Self(self)->*op)(); }});
    return *this;
  }

  static T* Self(void* p) { return static_cast<T*>(p); }
  static const T* Self(const void* p) { return static_cast<const T*>(p); }

 private:
  TypeDesc& desc_;
};

}  // namespace tf
