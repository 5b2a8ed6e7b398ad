#pragma once
// What each member type means in scene data. Sections: numbers, text and truth values; vectors,
// rotations and colours; enumerations and flag sets; arrays; nested value records; references
// to scene objects and components; events bound to operations; assets; data records.
// The value types of templates, data records and assets have their own light headers
// (TemplateRef.h, RecordRef.h, AssetRef.h); the kinds of the last two are written here, the
// template kind in TemplateRef.cpp.
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Color.h"
#include "core/Quat.h"
#include "core/SceneEvent.h"
#include "core/Vec.h"
#include "engine/data/AssetRef.h"
#include "engine/data/DataContext.h"
#include "engine/data/Enum.h"
#include "engine/data/RecordRef.h"
#include "engine/data/TemplateRef.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace tf {

namespace detail {
bool LoadBool(const Json& j, bool& out, LoadContext& ctx, const std::string& ptr);
bool LoadInteger(const Json& j, long long lo, long long hi, long long& out, LoadContext& ctx,
                 const std::string& ptr);
bool LoadDouble(const Json& j, double& out, LoadContext& ctx, const std::string& ptr);
bool LoadFloat(const Json& j, float& out, LoadContext& ctx, const std::string& ptr);
bool LoadString(const Json& j, std::string& out, LoadContext& ctx, const std::string& ptr);
// An array of minCount..count numbers into out (entries past what the array gives keep theirs).
bool LoadFloats(const Json& j, float* out, size_t count, size_t minCount, LoadContext& ctx,
                const std::string& ptr);
Json SaveFloats(const float* v, size_t count);
// Normalised unless asked not to (a transform normalises what it is given itself).
bool LoadQuat(const Json& j, Quat& out, LoadContext& ctx, const std::string& ptr,
              bool normalize = true);
Json SaveQuat(Quat q);
// Euler angles as they are written: 1e-3 degree steps in [0, 360), chosen so that reading them
// back gives a rotation that saves to the same angles again.
Vec3 CanonicalEuler(Quat q);

// Scene references: the target of an id, checked against the kind the field wants.
bool LoadObjectRef(const Json& j, HandleId& out, LoadContext& ctx, const std::string& ptr);
// Returns the component (or null for a JSON null); fails when the id names no component.
bool LoadComponentRef(const Json& j, bool allowTransform, Component*& out, LoadContext& ctx,
                      const std::string& ptr);
bool FailWrongComponent(const Component& c, std::string_view wanted, LoadContext& ctx,
                        const std::string& ptr);

bool LoadPersistentCalls(const Json& j, std::vector<PersistentCall>& out, LoadContext& ctx,
                         const std::string& ptr);
Json SavePersistentCalls(const std::vector<PersistentCall>& calls, SaveContext& ctx);
void CopyPersistentCalls(const std::vector<PersistentCall>& src, std::vector<PersistentCall>& dst,
                         const CopyContext& ctx);

// The registered scene-data name of component type U; looked up late so this header does not
// need the registry.
template <typename U, typename Registry = ComponentRegistry>
std::string RegisteredComponentName() {
  const std::string& n = Registry::template TypeOf<U>().name;
  return n.empty() ? std::string("the component type this field needs") : n;
}
}  // namespace detail

// --- Numbers, text and truth values ---

template <>
struct FieldKind<bool> {
  static bool Load(const Json& j, bool& v, LoadContext& ctx, const std::string& p) {
    return detail::LoadBool(j, v, ctx, p);
  }
  static Json Save(bool v, SaveContext&) { return Json(v); }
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
  static Json Save(I v, SaveContext&) { return Json(v); }
};

template <>
struct FieldKind<float> {
  static bool Load(const Json& j, float& v, LoadContext& ctx, const std::string& p) {
    return detail::LoadFloat(j, v, ctx, p);
  }
  static Json Save(float v, SaveContext&) { return FloatToJson(v); }
};

template <>
struct FieldKind<double> {
  static bool Load(const Json& j, double& v, LoadContext& ctx, const std::string& p) {
    return detail::LoadDouble(j, v, ctx, p);
  }
  static Json Save(double v, SaveContext&) { return DoubleToJson(v); }
};

template <>
struct FieldKind<std::string> {
  static bool Load(const Json& j, std::string& v, LoadContext& ctx, const std::string& p) {
    return detail::LoadString(j, v, ctx, p);
  }
  static Json Save(const std::string& v, SaveContext&) { return Json(v); }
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
  static Json Save(const V& v, SaveContext&) {
    float f[N];
    for (glm::length_t i = 0; i < N; ++i)
      f[i] = v[i];
    return detail::SaveFloats(f, N);
  }
};

template <>
struct FieldKind<Quat> {
  static bool Load(const Json& j, Quat& v, LoadContext& ctx, const std::string& p) {
    return detail::LoadQuat(j, v, ctx, p);
  }
  static Json Save(Quat v, SaveContext&) { return detail::SaveQuat(v); }
};

template <>
struct FieldKind<Color> {
  static bool Load(const Json& j, Color& v, LoadContext& ctx, const std::string& p) {
    float f[4] = {v.r, v.g, v.b, 1.0f};
    if (!detail::LoadFloats(j, f, 4, 3, ctx, p)) return false;
    v = Color{f[0], f[1], f[2], f[3]};
    return true;
  }
  static Json Save(Color v, SaveContext&) {
    const float f[4] = {v.r, v.g, v.b, v.a};
    return detail::SaveFloats(f, 4);
  }
};

// --- Enumerations ("Name") and flag sets (["A", "B"]) ---

namespace detail {
template <NamedEnum E>
bool LoadEnum(const Json& j, E& v, LoadContext& ctx, const std::string& p) {
  if (!j.is_string()) {
    return ctx.Fail(p, std::string("expected a name, got ") + JsonKindName(j));
  }
  if (EnumFromName(j.get_ref<const std::string&>(), v)) return true;
  std::string names;
  for (const auto& e : EnumNames<E>::entries) {
    names += names.empty() ? "" : ", ";
    names += e.name;
  }
  return ctx.Fail(p, "unknown name \"" + j.get<std::string>() + "\" (one of: " + names + ")");
}
}  // namespace detail

template <NamedEnum E>
struct FieldKind<E> {
  static bool Load(const Json& j, E& v, LoadContext& ctx, const std::string& p) {
    return detail::LoadEnum(j, v, ctx, p);
  }
  static Json Save(E v, SaveContext&) { return Json(std::string(EnumToName(v))); }
};

template <NamedEnum E>
struct FieldKind<Flags<E>> {
  static bool Load(const Json& j, Flags<E>& v, LoadContext& ctx, const std::string& p) {
    if (!j.is_array()) {
      return ctx.Fail(p, std::string("expected an array of names, got ") + JsonKindName(j));
    }
    Flags<E> out;
    for (size_t i = 0; i < j.size(); ++i) {
      E e{};
      if (!detail::LoadEnum(j[i], e, ctx, JsonChild(p, i))) return false;
      out.Set(e);
    }
    v = out;
    return true;
  }
  static Json Save(Flags<E> v, SaveContext&) {
    Json out = Json::array();
    for (const auto& e : EnumNames<E>::entries)
      if (v.Has(e.value)) out.push_back(std::string(e.name));
    return out;
  }
};

// --- Arrays ---

template <typename T, typename A>
struct FieldKind<std::vector<T, A>> {
  static bool Load(const Json& j, std::vector<T, A>& v, LoadContext& ctx, const std::string& p) {
    if (!j.is_array()) return ctx.Fail(p, std::string("expected an array, got ") + JsonKindName(j));
    std::vector<T, A> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (!FieldKind<T>::Load(j[i], out[i], ctx, JsonChild(p, i))) return false;
    }
    v = std::move(out);
    return true;
  }
  static Json Save(const std::vector<T, A>& v, SaveContext& ctx) {
    Json out = Json::array();
    for (const T& e : v)
      out.push_back(FieldKind<T>::Save(e, ctx));
    return out;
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
  static Json Save(const T& v, SaveContext& ctx) {
    return ValueRecordDesc<T>().SaveFields(&v, ctx);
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
  static bool Load(const Json& j, Ref<SceneObject>& v, LoadContext& ctx, const std::string& p) {
    HandleId id;
    if (!detail::LoadObjectRef(j, id, ctx, p)) return false;
    v = Ref<SceneObject>::FromId(id);
    return true;
  }
  static Json Save(const Ref<SceneObject>& v, SaveContext& ctx) { return ctx.ObjectId(v.id()); }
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
  static Json Save(const Ref<U>& v, SaveContext& ctx) { return ctx.ComponentId(v.id()); }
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
  static Json Save(const SceneEvent<Args...>& v, SaveContext& ctx) {
    return detail::SavePersistentCalls(v.persistent, ctx);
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
  if (j.is_null()) {
    v = {};
    return true;
  }
  if (!j.is_object() || j.size() != 1 || !j.contains("asset") || !j["asset"].is_string()) {
    return ctx.Fail(p, "expected {\"asset\": \"<path>\"} or null");
  }
  const std::string& path = j["asset"].get_ref<const std::string&>();
  std::shared_ptr<const void> a = ctx.LoadAsset(path, typeid(T), JsonChild(p, "asset"));
  if (!a) return false;
  v = AssetRef<T>(std::static_pointer_cast<const T>(a), path);
  return true;
}
template <typename T>
Json FieldKind<AssetRef<T>>::Save(const AssetRef<T>& v, SaveContext&) {
  if (!v || v.path().empty()) return Json(nullptr);
  Json out = Json::object();
  out["asset"] = v.path();
  return out;
}

// --- Data records in their own files: {"record": "<path>"} or null (RecordRef.h) ---

template <ValueRecord T>
RecordType& RecordRegistry::Register(std::string name) {
  RecordType& t = byType_[typeid(T)];
  t.name = std::move(name);
  t.type = typeid(T);
  t.load = [](const Json& fields, LoadContext& ctx,
              const std::string& pointer) -> std::shared_ptr<void> {
    std::shared_ptr<void> record =
        detail::AdoptRecord(new T(), [](void* p) { delete static_cast<T*>(p); });
    if (!ValueRecordDesc<T>().LoadFields(record.get(), fields, ctx, pointer)) return nullptr;
    return record;
  };
  t.save = [](const void* record, SaveContext& ctx) {
    return ValueRecordDesc<T>().SaveFields(record, ctx);
  };
  if constexpr (HasRecordValidation<T>) {
    t.validate = [](void* record) { static_cast<T*>(record)->OnValidate(); };
  } else {
    t.validate = nullptr;
  }
  return t;
}

template <ValueRecord T>
bool FieldKind<std::shared_ptr<const T>>::Load(const Json& j, std::shared_ptr<const T>& v,
                                               LoadContext& ctx, const std::string& p) {
  if (j.is_null()) {
    v.reset();
    return true;
  }
  if (!j.is_object() || j.size() != 1 || !j.contains("record") || !j["record"].is_string()) {
    return ctx.Fail(p, "expected {\"record\": \"<path>\"} or null");
  }
  std::shared_ptr<const void> r =
      ctx.LoadRecord(j["record"].get_ref<const std::string&>(), typeid(T), JsonChild(p, "record"));
  if (!r) return false;
  v = std::static_pointer_cast<const T>(r);
  return true;
}
template <ValueRecord T>
Json FieldKind<std::shared_ptr<const T>>::Save(const std::shared_ptr<const T>& v, SaveContext&) {
  const std::string path = v ? RecordPathOf(v.get()) : std::string();
  if (path.empty()) return Json(nullptr);
  Json out = Json::object();
  out["record"] = path;
  return out;
}

}  // namespace tf
