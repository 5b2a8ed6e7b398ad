/*
 * Turns JSON into the plain values behind scene-data fields and back, for the field templates that
 * call in here. A loader checks the JSON kind, then the range, and reports a problem through the
 * context with a JSON pointer that grows by one step per array element or key; the resulting false
 * has to be passed straight up. Larger loaders rest on smaller ones: rotations on float arrays,
 * those on single floats, and bound calls on component lookup plus the scalar loaders. References
 * resolve through the context's ids, so their targets must be findable by then. Saving a rotation
 * searches for angles that survive being read back.
 */
#include "engine/data/FieldKinds.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"

namespace tf::detail {

namespace {
std::string Got(const char* expected, const Json& j) {
  return std::string("expected ") + expected + ", got " + JsonKindName(j);
}
}  // namespace

bool LoadBool(const Json& j, bool& out, LoadContext& ctx, const std::string& ptr) {
  if (!j.is_boolean()) return ctx.Fail(ptr, Got("a boolean", j));
  out = j.get<bool>();
  return true;
}

// Bounds are inclusive. Callers must pass lo <= 0 <= hi, because a non-negative number is compared
// with hi alone.
bool LoadInteger(const Json& j, long long lo, long long hi, long long& out, LoadContext& ctx,
                 const std::string& ptr) {
  // Tested first because is_number_integer() is also true for unsigned values, and reading one
  // above the signed maximum as long long would wrap to a negative number.
  if (j.is_number_unsigned()) {
    const auto u = j.get<unsigned long long>();
    if (u > static_cast<unsigned long long>(hi)) return ctx.Fail(ptr, "integer out of range");
    out = static_cast<long long>(u);
    return true;
  }
  if (j.is_number_integer()) {
    const auto v = j.get<long long>();
    if (v < lo || v > hi) return ctx.Fail(ptr, "integer out of range");
    out = v;
    return true;
  }
  if (j.is_number_float()) {
    // Integers past 64 bits arrive as floating-point numbers.
    const double d = j.get<double>();
    if (d == std::floor(d)) return ctx.Fail(ptr, "integer out of range");
    return ctx.Fail(ptr, "expected a whole number, got a fraction");
  }
  return ctx.Fail(ptr, Got("a whole number", j));
}

namespace {
std::string Number(double d) {
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%.9g", d);
  return buf;
}
}  // namespace

// Descends into nested arrays, so one range covers each number of a vector or list. With 0 to 1,
// [0.5, 2] fails at the pointer of element 1; an empty array passes.
bool CheckRange(const Json& j, double lo, double hi, LoadContext& ctx, const std::string& ptr) {
  if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i)
      if (!CheckRange(j[i], lo, hi, ctx, JsonChild(ptr, i))) return false;
    return true;
  }
  // Values that are not numbers pass here; judging their kind is left to the loaders.
  if (!j.is_number()) return true;
  const double d = j.get<double>();
  // Written as a positive test so that NaN, which compares false with everything, falls through to
  // the failure.
  if (d >= lo && d <= hi) return true;
  return ctx.Fail(
      ptr, "out of range: expected " + Number(lo) + " to " + Number(hi) + ", got " + j.dump());
}

// The value is stored before the finite check, so out may have changed even when this returns
// false.
bool LoadDouble(const Json& j, double& out, LoadContext& ctx, const std::string& ptr) {
  if (!j.is_number()) return ctx.Fail(ptr, Got("a number", j));
  out = j.get<double>();
  if (!std::isfinite(out)) return ctx.Fail(ptr, "number out of range");
  return true;
}

bool LoadFloat(const Json& j, float& out, LoadContext& ctx, const std::string& ptr) {
  double d = 0.0;
  if (!LoadDouble(j, d, ctx, ptr)) return false;
  // Checked while still a double, since converting a value outside float's range is undefined.
  // 1e39 is refused here, as the largest float is about 3.4e38.
  if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    return ctx.Fail(ptr, "number out of range");
  }
  out = static_cast<float>(d);
  return true;
}

bool LoadString(const Json& j, std::string& out, LoadContext& ctx, const std::string& ptr) {
  if (!j.is_string()) return ctx.Fail(ptr, Got("a string", j));
  out = j.get<std::string>();
  return true;
}

// Elements are written as they are read, so a failure at index 2 leaves out[0] and out[1] already
// replaced. Callers that need all or nothing pass a temporary buffer.
bool LoadFloats(const Json& j, float* out, size_t count, size_t minCount, LoadContext& ctx,
                const std::string& ptr) {
  const std::string what = minCount == count ? "an array of " + std::to_string(count) + " numbers"
                                             : "an array of " + std::to_string(minCount) + " or " +
                                                   std::to_string(count) + " numbers";
  if (!j.is_array()) return ctx.Fail(ptr, "expected " + what + ", got " + JsonKindName(j));
  if (j.size() < minCount || j.size() > count) {
    return ctx.Fail(ptr, "expected " + what + ", got " + std::to_string(j.size()));
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!LoadFloat(j[i], out[i], ctx, JsonChild(ptr, i))) return false;
  }
  return true;
}

Json SaveFloats(const float* v, size_t count) {
  Json out = Json::array();
  for (size_t i = 0; i < count; ++i)
    out.push_back(FloatToJson(v[i]));
  return out;
}

// Accepts two forms, raw components in an object or Euler degrees in an array, and assigns out
// only once the input has been read completely.
bool LoadQuat(const Json& j, Quat& out, LoadContext& ctx, const std::string& ptr, bool normalize) {
  if (j.is_object()) {
    // Starts from the identity rotation, so keys left out keep its values: {} gives no rotation,
    // and {"y": 1} gives (0, 1, 0, 1) before normalising.
    float q[4] = {0, 0, 0, 1};
    const char* keys[4] = {"x", "y", "z", "w"};
    for (auto it = j.begin(); it != j.end(); ++it) {
      int k = -1;
      for (int i = 0; i < 4; ++i)
        if (it.key() == keys[i]) k = i;
      if (k < 0) return ctx.Fail(JsonChild(ptr, it.key()), "unknown key (use x, y, z, w)");
      if (!LoadFloat(it.value(), q[k], ctx, JsonChild(ptr, it.key()))) return false;
    }
    out = MakeQuat(q[0], q[1], q[2], q[3]);
    if (normalize) out = Normalized(out);
    return true;
  }
  if (!j.is_array()) {
    return ctx.Fail(ptr, std::string("expected Euler angles [x, y, z] or {\"x\", \"y\", \"z\", "
                                     "\"w\"}, got ") +
                             JsonKindName(j));
  }
  float e[3] = {0, 0, 0};
  if (!LoadFloats(j, e, 3, 3, ctx, ptr)) return false;
  out = Euler(Vec3{e[0], e[1], e[2]});
  if (normalize) out = Normalized(out);
  return true;
}

namespace {
// Rounds to 1e-3 degrees in [0, 360).
Vec3 RoundEuler(Vec3 e) {
  Vec3 out;
  for (int i = 0; i < 3; ++i) {
    double d = std::round(static_cast<double>(e[i]) * 1e3) / 1e3;
    // Rounding can itself reach the upper bound: 359.9996 becomes 360 and must wrap to 0. One turn
    // is added or removed at most, so angles are expected within one turn of the range.
    if (d >= 360.0) d -= 360.0;
    // Negative angles move up a turn, -90 to 270. A tiny one such as -0.0002 rounds to negative
    // zero, which is replaced by plain 0 so that no minus sign is saved.
    if (d <= 0.0) d = d < 0.0 ? d + 360.0 : 0.0;
    out[i] = static_cast<float>(d);
  }
  return out;
}

// Walks e towards angles that read back (Normalized(Euler(e))) to themselves.
bool SettleEuler(Vec3& e) {
  // Repeats the read-and-save round trip until the rounded angles stop changing, which makes exact
  // comparison meaningful. After eight tries it gives up, with e left at the last attempt rather
  // than the starting angles.
  for (int i = 0; i < 8; ++i) {
    const Vec3 next = RoundEuler(ToEuler(Normalized(Euler(e))));
    if (next == e) return true;
    e = next;
  }
  return false;
}
}  // namespace

Vec3 CanonicalEuler(Quat q) {
  Vec3 e = RoundEuler(ToEuler(q));
  if (SettleEuler(e)) return e;
  // Near gimbal lock y and z are ill-conditioned and may not settle: lock x exactly and fold
  // the turn into y.
  Vec3 locked =
      RoundEuler(ToEuler(Normalized(Euler(Vec3{e.x < 180.0f ? 90.0f : 270.0f, e.y, e.z}))));
  // If the locked angles do not settle either, the last unlocked attempt is returned, and that one
  // may still shift on the next load and save.
  if (SettleEuler(locked)) return locked;
  return e;
}

// Writes the three-angle form even when the rotation was read from x, y, z, w.
Json SaveQuat(Quat q) {
  const Vec3 e = CanonicalEuler(q);
  const float f[3] = {e.x, e.y, e.z};
  return SaveFloats(f, 3);
}

// --- References ---

bool LoadObjectRef(const Json& j, HandleId& out, LoadContext& ctx, const std::string& ptr) {
  // Null is handled before the scene check, so an empty reference is valid even in files that have
  // no scene ids.
  if (j.is_null()) {
    out = {};
    return true;
  }
  if (!j.is_string()) return ctx.Fail(ptr, Got("an object id or null", j));
  if (!ctx.HasSceneIds()) return ctx.Fail(ptr, "scene references are not allowed here");
  const auto& id = j.get_ref<const std::string&>();
  if (ctx.FindObject(id, out)) return true;
  // This second lookup only picks a clearer message. Transforms are not allowed in it, so an
  // object's id cannot match as a component.
  if (ctx.FindComponent(id, false)) {
    return ctx.Fail(ptr, "\"" + id + "\" is a component, but the field needs an object");
  }
  return ctx.Fail(ptr, "no object with id \"" + id + "\"");
}

// True with a null out means the JSON was null; callers must test out before using it. The
// component's type is not checked here, so typed fields do that themselves.
bool LoadComponentRef(const Json& j, bool allowTransform, Component*& out, LoadContext& ctx,
                      const std::string& ptr) {
  out = nullptr;
  if (j.is_null()) return true;
  if (!j.is_string()) return ctx.Fail(ptr, Got("a component id or null", j));
  if (!ctx.HasSceneIds()) return ctx.Fail(ptr, "scene references are not allowed here");
  const auto& id = j.get_ref<const std::string&>();
  out = ctx.FindComponent(id, allowTransform);
  if (out) return true;
  HandleId obj;
  if (ctx.FindObject(id, obj)) {
    return ctx.Fail(ptr, "\"" + id + "\" is an object, but the field needs a component");
  }
  return ctx.Fail(ptr, "no component with id \"" + id + "\"");
}

bool FailWrongComponent(const Component& c, std::string_view wanted, LoadContext& ctx,
                        const std::string& ptr) {
  return ctx.Fail(
      ptr, "\"" + c.dataId + "\" is a " + ComponentTypeName(c) + ", not a " + std::string(wanted));
}

// --- Events ---

namespace {
// The operation's declared kind, not the JSON, decides which type the argument holds: 1 becomes a
// float for a Float operation and an int for an Int one. On failure out keeps its old value.
bool LoadArg(const Json& j, OpArgKind kind, OpArg& out, LoadContext& ctx, const std::string& ptr) {
  switch (kind) {
    case OpArgKind::None:
      // Reached only when an "arg" key is present, so even a null argument is refused.
      return ctx.Fail(ptr, "this operation takes no argument");
    case OpArgKind::Bool: {
      bool b = false;
      if (!LoadBool(j, b, ctx, ptr)) return false;
      out = b;
      return true;
    }
    case OpArgKind::Int: {
      long long v = 0;
      if (!LoadInteger(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v, ctx,
                       ptr))
        return false;
      out = static_cast<int>(v);
      return true;
    }
    case OpArgKind::Float: {
      float f = 0;
      if (!LoadFloat(j, f, ctx, ptr)) return false;
      out = f;
      return true;
    }
    case OpArgKind::String: {
      std::string s;
      if (!LoadString(j, s, ctx, ptr)) return false;
      out = std::move(s);
      return true;
    }
  }
  return false;
}
}  // namespace

bool LoadPersistentCalls(const Json& j, std::vector<PersistentCall>& out, LoadContext& ctx,
                         const std::string& ptr) {
  if (!j.is_array()) return ctx.Fail(ptr, Got("an array of bound calls", j));
  // Collected aside and moved into out at the end, so one bad entry leaves the existing calls
  // untouched. Order and duplicates are kept.
  std::vector<PersistentCall> calls;
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    const std::string p = JsonChild(ptr, i);
    if (!e.is_object()) return ctx.Fail(p, Got("an object", e));
    // Runs before the missing-key checks, so a misspelt "targt" is reported by its own name
    // instead of as a missing target.
    for (auto it = e.begin(); it != e.end(); ++it) {
      if (it.key() != "target" && it.key() != "op" && it.key() != "arg")
        return ctx.Fail(JsonChild(p, it.key()), "unknown key");
    }
    // Both keys must be known to exist before the lookups below, because operator[] on a const
    // JSON object may not be used with an absent key.
    if (!e.contains("target")) return ctx.Fail(p, "missing \"target\"");
    if (!e.contains("op")) return ctx.Fail(p, "missing \"op\"");
    Component* target = nullptr;
    const std::string targetPtr = JsonChild(p, "target");
    if (!LoadComponentRef(e["target"], false, target, ctx, targetPtr)) return false;
    // The reference loader accepts null, but a bound call needs a component to find its operation
    // on.
    if (!target) return ctx.Fail(targetPtr, "expected a component id, got null");
    std::string op;
    if (!LoadString(e["op"], op, ctx, JsonChild(p, "op"))) return false;
    // Operations belong to the target's type, which is why the target is resolved first. The
    // description found also supplies the argument kind.
    const OpDesc* desc = target->type().desc.FindOp(op);
    if (!desc) {
      return ctx.Fail(JsonChild(p, "op"),
                      ComponentTypeName(*target) + " has no operation \"" + op + "\"");
    }
    PersistentCall call{target->handle(), op, {}};
    if (e.contains("arg") && !LoadArg(e["arg"], desc->arg, call.arg, ctx, JsonChild(p, "arg")))
      return false;
    calls.push_back(std::move(call));
  }
  out = std::move(calls);
  return true;
}

Json SavePersistentCalls(const std::vector<PersistentCall>& calls, SaveContext& ctx) {
  Json out = Json::array();
  for (const PersistentCall& c : calls) {
    Json e = Json::object();
    e["target"] = ctx.ComponentId(c.target);
    e["op"] = c.op;
    // A call without an argument gets no "arg" key at all, which the loader requires for
    // operations that take none. Floats go through FloatToJson like other float fields.
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, float>) {
            e["arg"] = FloatToJson(v);
          } else if constexpr (!std::is_same_v<V, std::monostate>) {
            e["arg"] = v;
          }
        },
        c.arg);
    out.push_back(std::move(e));
  }
  return out;
}

void CopyPersistentCalls(const std::vector<PersistentCall>& src, std::vector<PersistentCall>& dst,
                         const CopyContext& ctx) {
  // Copies names and arguments as they are, then redirects the targets: a call inside the copied
  // tree points at the copy, while one aimed outside keeps its original target.
  dst = src;
  for (PersistentCall& c : dst)
    c.target = ctx.Remap(c.target);
}

}  // namespace tf::detail
