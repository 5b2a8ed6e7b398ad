#pragma once
// What each member type means in scene data. Sections: numbers, text and truth values; vectors,
// rotations and colours; enumerations and flag sets; arrays; nested value records; references
// to scene objects and components; events bound to operations; assets; data records.
// The value types of templates, data records and assets have their own light headers
// (TemplateRef.h, RecordRef.h, AssetRef.h); the kinds of the last two are written here, the
// template kind in TemplateRef.cpp.
//
// Nothing here touches a JSON value: the kinds of plain types are defined in FieldKinds.cpp,
// and the templates (integers, vectors, enums, arrays, records, references, assets) hand the
// value to a function there that knows only the shape of the kind (a table of names, a way to
// reach an array's elements, a type's id), so no JSON code is compiled where a type is described.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "core/Color.h"
#include "core/Quat.h"
#include "core/SceneEvent.h"
#include "core/Vec.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Enum.h"
#include "engine/data/RecordRef.h"
#include "engine/data/TemplateRef.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/DataContext.h"

namespace tf {

namespace detail {
bool LoadBool(const Json& j, bool& out, LoadContext& ctx, const std::string& ptr);
bool LoadInteger(const Json& j, long long lo, long long hi, long long& out, LoadContext& ctx,
                 const std::string& ptr);
bool LoadDouble(const Json& j, double& out, LoadContext& ctx, const std::string& ptr);
bool LoadFloat(const Json& j, float& out, LoadContext& ctx, const std::string& ptr);
bool LoadString(const Json& j, std::string& out, LoadContext& ctx, const std::string& ptr);
void SaveInteger(long long v, Json& out);
void SaveUnsigned(unsigned long long v, Json& out);
void SaveString(std::string_view v, Json& out);
// An array of minCount..count numbers into out (entries past what the array gives keep theirs).
bool LoadFloats(const Json& j, float* out, size_t count, size_t minCount, LoadContext& ctx,
                const std::string& ptr);
void SaveFloats(const float* v, size_t count, Json& out);
// Normalised unless asked not to (a transform normalises what it is given itself).
bool LoadQuat(const Json& j, Quat& out, LoadContext& ctx, const std::string& ptr,
              bool normalize = true);
// Euler angles as they are written: 1e-3 degree steps in [0, 360), chosen so that reading them
// back gives a rotation that saves to the same angles again.
Vec3 CanonicalEuler(Quat q);

// Enumerations by name: the names of an enum type with their values.
struct EnumName {
  long long value;
  std::string_view name;
};
bool LoadEnumName(const Json& j, const EnumName* names, size_t count, long long& out,
                  LoadContext& ctx, const std::string& ptr);
// A flag set: bit (1 << value) per flag named.
bool LoadEnumFlags(const Json& j, const EnumName* names, size_t count, uint32_t& mask,
                   LoadContext& ctx, const std::string& ptr);
void SaveEnumFlags(uint32_t mask, const EnumName* names, size_t count, Json& out);

template <NamedEnum E>
struct EnumNameTable {
  static constexpr size_t kCount = std::size(EnumNames<E>::entries);
  static constexpr std::array<EnumName, kCount> kNames = [] {
    std::array<EnumName, kCount> names{};
    for (size_t i = 0; i < kCount; ++i) {
      names[i] = {static_cast<long long>(EnumNames<E>::entries[i].value),
                  EnumNames<E>::entries[i].name};
    }
    return names;
  }();
};

// Masks whose bits have names (a level's stages, say): an array of the names, or the integer
// mask itself so that masks with bits no name covers (-1: everything) can be written too. The
// noun names the bits in messages ("expected an array of stage names or an integer").
struct MaskBitName {
  uint32_t bit;
  std::string_view name;
};
bool LoadNamedMask(const Json& j, const MaskBitName* names, size_t count, std::string_view noun,
                   int32_t& mask, LoadContext& ctx, const std::string& ptr);
// The names when every set bit has one, the number otherwise.
void SaveNamedMask(int32_t mask, const MaskBitName* names, size_t count, Json& out);

// One element of an array, loaded or saved through its own kind.
using LoadElementFn = bool (*)(const Json& j, void* element, LoadContext& ctx,
                               const std::string& ptr);
using SaveElementFn = void (*)(const void* element, SaveContext& ctx, Json& out);
template <typename M>
bool LoadElement(const Json& j, void* element, LoadContext& ctx, const std::string& ptr) {
  return FieldKind<M>::Load(j, *static_cast<M*>(element), ctx, ptr);
}
template <typename M>
void SaveElement(const void* element, SaveContext& ctx, Json& out) {
  FieldKind<M>::Save(*static_cast<const M*>(element), ctx, out);
}
// How the array code reaches a std::vector it does not know the type of.
struct ArrayAccess {
  size_t (*size)(const void* array);
  void (*resize)(void* array, size_t n);
  void* (*at)(void* array, size_t i);
  const void* (*constAt)(const void* array, size_t i);
  LoadElementFn load;
  SaveElementFn save;
};
template <typename V>
constexpr ArrayAccess kVectorAccess = {
    [](const void* a) { return static_cast<const V*>(a)->size(); },
    [](void* a, size_t n) { static_cast<V*>(a)->resize(n); },
    [](void* a, size_t i) -> void* { return &(*static_cast<V*>(a))[i]; },
    [](const void* a, size_t i) -> const void* { return &(*static_cast<const V*>(a))[i]; },
    &LoadElement<typename V::value_type>,
    &SaveElement<typename V::value_type>,
};
// Loads j's elements into array (resized to j's size); array is left partly loaded on failure.
bool LoadArray(const Json& j, void* array, const ArrayAccess& access, LoadContext& ctx,
               const std::string& ptr);
void SaveArray(const void* array, const ArrayAccess& access, SaveContext& ctx, Json& out);

// Scene references: the target of an id, checked against the kind the field wants.
bool LoadObjectRef(const Json& j, HandleId& out, LoadContext& ctx, const std::string& ptr);
// Returns the component (or null for a JSON null); fails when the id names no component.
bool LoadComponentRef(const Json& j, bool allowTransform, Component*& out, LoadContext& ctx,
                      const std::string& ptr);
bool FailWrongComponent(const Component& c, std::string_view wanted, LoadContext& ctx,
                        const std::string& ptr);
void SaveComponentRef(HandleId id, SaveContext& ctx, Json& out);

bool LoadPersistentCalls(const Json& j, std::vector<PersistentCall>& out, LoadContext& ctx,
                         const std::string& ptr);
void SavePersistentCalls(const std::vector<PersistentCall>& calls, SaveContext& ctx, Json& out);
void CopyPersistentCalls(const std::vector<PersistentCall>& src, std::vector<PersistentCall>& dst,
                         const CopyContext& ctx);

// Files a field names: {key: "<path>"} or null. Loading gives a null asset or record (and
// true) for a JSON null; saving an empty path writes null.
bool LoadAssetField(const Json& j, std::type_index type, std::shared_ptr<const void>& asset,
                    std::string& path, LoadContext& ctx, const std::string& ptr);
bool LoadRecordField(const Json& j, std::type_index type, std::shared_ptr<const void>& record,
                     LoadContext& ctx, const std::string& ptr);
void SaveFileField(const char* key, const std::string& path, Json& out);

// The registered scene-data name of component type U; looked up late so this header does not
// need the registry.
template <typename U, typename Registry = ComponentRegistry>
std::string RegisteredComponentName() {
  const std::string& n = Registry::template TypeOf<U>().name;
  return n.empty() ? std::string("the component type this field needs") : n;
}
}  // namespace detail

// One value as its kind writes it, for code that has the JSON library (engine/types/Json.h).
template <typename M, typename J = Json>
J FieldToJson(const M& v, SaveContext& ctx) {
  J out;
  FieldKind<M>::Save(v, ctx, out);
  return out;
}

// --- Numbers, text and truth values (FieldKinds.cpp) ---

template <>
struct FieldKind<bool> {
  static bool Load(const Json& j, bool& v, LoadContext& ctx, const std::string& p);
  static void Save(bool v, SaveContext& ctx, Json& out);
};

template <typename I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool> &&
         sizeof(I) <= sizeof(long long)) struct FieldKind<I> {
  static bool Load(const Json& j, I& v, LoadContext& ctx, const std::string& p) {
    using L = std::numeric_limits<I>;
    constexpr long long hi = std::is_unsigned_v<I> && sizeof(I) >= sizeof(long long)
                                 ? std::numeric_limits<long long>::max()
                                 : static_cast<long long>(L::max());
    long long out = 0;
    if (!detail::LoadInteger(j, static_cast<long long>(L::min()), hi, out, ctx, p)) return false;
    v = static_cast<I>(out);
    return true;
  }
  static void Save(I v, SaveContext&, Json& out) {
    if constexpr (std::is_unsigned_v<I>) {
      detail::SaveUnsigned(v, out);
    } else {
      detail::SaveInteger(v, out);
    }
  }
};

template <>
struct FieldKind<float> {
  static bool Load(const Json& j, float& v, LoadContext& ctx, const std::string& p);
  static void Save(float v, SaveContext& ctx, Json& out);
};

template <>
struct FieldKind<double> {
  static bool Load(const Json& j, double& v, LoadContext& ctx, const std::string& p);
  static void Save(double v, SaveContext& ctx, Json& out);
};

template <>
struct FieldKind<std::string> {
  static bool Load(const Json& j, std::string& v, LoadContext& ctx, const std::string& p);
  static void Save(const std::string& v, SaveContext& ctx, Json& out);
};

// --- Vectors ([x, y, z]), rotations (Euler degrees [x, y, z] or {"x","y","z","w"}) and colours
// ([r, g, b] or [r, g, b, a]) ---

template <glm::length_t N>
struct FieldKind<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static bool Load(const Json& j, V& v, LoadContext& ctx, const std::string& p) {
    float f[N];
    for (glm::length_t i = 0; i < N; ++i)
      f[i] = v[i];
    if (!detail::LoadFloats(j, f, N, N, ctx, p)) return false;
    for (glm::length_t i = 0; i < N; ++i)
      v[i] = f[i];
    return true;
  }
  static void Save(const V& v, SaveContext&, Json& out) {
    float f[N];
    for (glm::length_t i = 0; i < N; ++i)
      f[i] = v[i];
    detail::SaveFloats(f, N, out);
  }
};

template <>
struct FieldKind<Quat> {
  static bool Load(const Json& j, Quat& v, LoadContext& ctx, const std::string& p);
  static void Save(Quat v, SaveContext& ctx, Json& out);
};

template <>
struct FieldKind<Color> {
  static bool Load(const Json& j, Color& v, LoadContext& ctx, const std::string& p);
  static void Save(Color v, SaveContext& ctx, Json& out);
};

// --- Enumerations ("Name") and flag sets (["A", "B"]) ---

template <NamedEnum E>
struct FieldKind<E> {
  using Names = detail::EnumNameTable<E>;
  static bool Load(const Json& j, E& v, LoadContext& ctx, const std::string& p) {
    long long value = 0;
    if (!detail::LoadEnumName(j, Names::kNames.data(), Names::kCount, value, ctx, p)) {
      return false;
    }
    v = static_cast<E>(value);
    return true;
  }
  static void Save(E v, SaveContext&, Json& out) { detail::SaveString(EnumToName(v), out); }
};

template <NamedEnum E>
struct FieldKind<Flags<E>> {
  using Names = detail::EnumNameTable<E>;
  static bool Load(const Json& j, Flags<E>& v, LoadContext& ctx, const std::string& p) {
    uint32_t mask = 0;
    if (!detail::LoadEnumFlags(j, Names::kNames.data(), Names::kCount, mask, ctx, p)) {
      return false;
    }
    v.mask = mask;
    return true;
  }
  static void Save(Flags<E> v, SaveContext&, Json& out) {
    detail::SaveEnumFlags(v.mask, Names::kNames.data(), Names::kCount, out);
  }
};

// --- Arrays ---

template <typename T, typename A>
struct FieldKind<std::vector<T, A>> {
  using V = std::vector<T, A>;
  static bool Load(const Json& j, V& v, LoadContext& ctx, const std::string& p) {
    V out;
    if (!detail::LoadArray(j, &out, detail::kVectorAccess<V>, ctx, p)) return false;
    v = std::move(out);
    return true;
  }
  static void Save(const V& v, SaveContext& ctx, Json& out) {
    detail::SaveArray(&v, detail::kVectorAccess<V>, ctx, out);
  }
};

template <typename T, typename A>
struct FieldCopy<std::vector<T, A>> {
  static void Copy(const std::vector<T, A>& src, std::vector<T, A>& dst, const CopyContext& ctx) {
    dst.clear();
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i)
      FieldCopy<T>::Copy(src[i], dst[i], ctx);
  }
};

// --- Nested value records: structs with their own Describe, written as JSON objects ---

template <ValueRecord T>
const TypeDesc& ValueRecordDesc() {
  static const TypeDesc desc = [] {
    TypeDesc d;
    TypeBuilder<T> b(d);
    T::Describe(b);
    return d;
  }();
  return desc;
}

template <ValueRecord T>
struct FieldKind<T> {
  static bool Load(const Json& j, T& v, LoadContext& ctx, const std::string& p) {
    return ValueRecordDesc<T>().LoadFields(&v, j, ctx, p);
  }
  static void Save(const T& v, SaveContext& ctx, Json& out) {
    ValueRecordDesc<T>().SaveFields(&v, ctx, out);
  }
};

template <ValueRecord T>
struct FieldCopy<T> {
  static void Copy(const T& src, T& dst, const CopyContext& ctx) {
    ValueRecordDesc<T>().CopyFields(&src, &dst, ctx);
  }
};

// --- References: the id of an object or component in the same file, or null ---

template <>
struct FieldKind<Ref<SceneObject>> {
  static bool Load(const Json& j, Ref<SceneObject>& v, LoadContext& ctx, const std::string& p);
  static void Save(const Ref<SceneObject>& v, SaveContext& ctx, Json& out);
};

template <typename U>
requires std::is_base_of_v<Component, U>
struct FieldKind<Ref<U>> {
  // An object's id names its transform.
  static constexpr bool kAllowTransform =
      std::is_same_v<U, Transform> || std::is_same_v<U, Component>;
  static bool Load(const Json& j, Ref<U>& v, LoadContext& ctx, const std::string& p) {
    Component* c = nullptr;
    if (!detail::LoadComponentRef(j, kAllowTransform, c, ctx, p)) return false;
    if (!c) {
      v.Reset();
      return true;
    }
    if (!dynamic_cast<U*>(c)) {
      return detail::FailWrongComponent(*c, detail::RegisteredComponentName<U>(), ctx, p);
    }
    v = Ref<U>::FromId(c->handle());
    return true;
  }
  static void Save(const Ref<U>& v, SaveContext& ctx, Json& out) {
    detail::SaveComponentRef(v.id(), ctx, out);
  }
};

template <typename T>
struct FieldCopy<Ref<T>> {
  static void Copy(const Ref<T>& src, Ref<T>& dst, const CopyContext& ctx) {
    dst = Ref<T>::FromId(ctx.Remap(src.id()));
  }
};

// --- Events: [{"target": "<component id>", "op": "Activate", "arg": 1}] ---
// Only the calls bound in data are loaded, saved and copied; listeners added by code are not.

template <typename... Args>
struct FieldKind<SceneEvent<Args...>> {
  static bool Load(const Json& j, SceneEvent<Args...>& v, LoadContext& ctx, const std::string& p) {
    return detail::LoadPersistentCalls(j, v.persistent, ctx, p);
  }
  static void Save(const SceneEvent<Args...>& v, SaveContext& ctx, Json& out) {
    detail::SavePersistentCalls(v.persistent, ctx, out);
  }
};

template <typename... Args>
struct FieldCopy<SceneEvent<Args...>> {
  static void Copy(const SceneEvent<Args...>& src, SceneEvent<Args...>& dst,
                   const CopyContext& ctx) {
    detail::CopyPersistentCalls(src.persistent, dst.persistent, ctx);
  }
};

// --- Assets: {"asset": "<path>"} or null (AssetRef.h) ---

template <typename T>
bool FieldKind<AssetRef<T>>::Load(const Json& j, AssetRef<T>& v, LoadContext& ctx,
                                  const std::string& p) {
  std::shared_ptr<const void> asset;
  std::string path;
  if (!detail::LoadAssetField(j, typeid(T), asset, path, ctx, p)) return false;
  v = asset ? AssetRef<T>(std::static_pointer_cast<const T>(asset), std::move(path))
            : AssetRef<T>();
  return true;
}
template <typename T>
void FieldKind<AssetRef<T>>::Save(const AssetRef<T>& v, SaveContext&, Json& out) {
  detail::SaveFileField("asset", v ? v.path() : std::string(), out);
}

// --- Data records in their own files: {"record": "<path>"} or null (RecordRef.h) ---

template <ValueRecord T>
RecordType& RecordRegistry::Register(std::string name) {
  std::shared_ptr<void> (*make)() = [] {
    return detail::AdoptRecord(new T(), [](void* p) { delete static_cast<T*>(p); });
  };
  void (*validate)(void*) = nullptr;
  if constexpr (HasRecordValidation<T>) {
    validate = [](void* record) { static_cast<T*>(record)->OnValidate(); };
  }
  return Register(std::move(name), typeid(T), &ValueRecordDesc<T>, make, validate);
}

template <ValueRecord T>
bool FieldKind<std::shared_ptr<const T>>::Load(const Json& j, std::shared_ptr<const T>& v,
                                               LoadContext& ctx, const std::string& p) {
  std::shared_ptr<const void> record;
  if (!detail::LoadRecordField(j, typeid(T), record, ctx, p)) return false;
  v = std::static_pointer_cast<const T>(record);
  return true;
}
template <ValueRecord T>
void FieldKind<std::shared_ptr<const T>>::Save(const std::shared_ptr<const T>& v, SaveContext&,
                                               Json& out) {
  detail::SaveFileField("record", v ? RecordPathOf(v.get()) : std::string(), out);
}

}  // namespace tf
