/*
 * Turns JSON values into typed fields and back, mostly as non-template functions that the
 * FieldKind templates in the header call with plain shapes such as name tables, element accessors
 * or type ids. A loader checks the JSON type first, reports a mismatch through ctx.Fail with the
 * JSON path of the offending value, and returns that result; composite loaders extend the path by
 * index or key and stop at the first failure. Savers build the form that the matching loader
 * reads. References and bound calls go through the context, which maps ids to handles and back.
 * The FieldKind members at the end join plain types to these functions.
 */
#include "engine/data/FieldKinds.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"
#include "engine/types/Json.h"

namespace tf::detail {

namespace {
// The registered scene-data name of a component's type (for messages).
std::string ComponentTypeName(const Component& c) {
  // A component whose type was never registered has an empty name, so messages need a substitute
  // text.
  const std::string& n = c.type().name;
  return n.empty() ? std::string("component of an unregistered type") : n;
}
}  // namespace

namespace {
std::string Got(const char* expected, const Json& j) {
  return std::string("expected ") + expected + ", got " + JsonKindName(j);
}
}  // namespace

// Strict on type: 0, 1 and "true" are refused, and out keeps its value on failure.
bool LoadBool(const Json& j, bool& out, LoadContext& ctx, const std::string& ptr) {
  if (!j.is_boolean()) return ctx.Fail(ptr, Got("a boolean", j));
  out = j.get<bool>();
  return true;
}

// Reads a whole number within lo..hi, both inclusive. The unsigned branch tests only the upper
// bound, so callers must pass lo <= 0 and hi >= 0; out changes only on success.
bool LoadInteger(const Json& j, long long lo, long long hi, long long& out, LoadContext& ctx,
                 const std::string& ptr) {
  // Unsigned values come first because is_number_integer is true for them as well. Read as long
  // long, 18446744073709551615 would turn into -1 and pass a range such as -128..127.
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
  // No floating-point number is accepted here, the branch only picks the message: 1e20 is reported
  // as out of range, 2.5 as a fraction.
  if (j.is_number_float()) {
    // Integers past 64 bits arrive as floating-point numbers.
    const double d = j.get<double>();
    if (d == std::floor(d)) return ctx.Fail(ptr, "integer out of range");
    return ctx.Fail(ptr, "expected a whole number, got a fraction");
  }
  return ctx.Fail(ptr, Got("a whole number", j));
}

namespace {
// Nine significant digits keep limits readable in messages (0.1 prints as 0.1). The longest
// result, with sign, point and a three-digit exponent, is 16 characters and fits the buffer.
std::string Number(double d) {
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%.9g", d);
  return buf;
}
}  // namespace

// Checks a number, or the numbers of an array at any depth, against inclusive limits. Recursing
// with the child path makes the message point at the element: with limits 0 to 1, [0.5, 2] fails
// at index 1.
bool CheckRange(const Json& j, double lo, double hi, LoadContext& ctx, const std::string& ptr) {
  if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i)
      if (!CheckRange(j[i], lo, hi, ctx, JsonChild(ptr, i))) return false;
    return true;
  }
  // Other values, such as null or a rotation written as an object, pass unchecked; a wrong type is
  // for the Load functions to refuse.
  if (!j.is_number()) return true;
  const double d = j.get<double>();
  if (d >= lo && d <= hi) return true;
  return ctx.Fail(
      ptr, "out of range: expected " + Number(lo) + " to " + Number(hi) + ", got " + j.dump());
}

// Walks arrays as CheckRange does. The comparison is exact and made in double, before any
// narrowing to float, so 0.1 in the data equals an allowed 0.1.
bool CheckOneOf(const Json& j, const std::vector<double>& allowed, LoadContext& ctx,
                const std::string& ptr) {
  if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i)
      if (!CheckOneOf(j[i], allowed, ctx, JsonChild(ptr, i))) return false;
    return true;
  }
  if (!j.is_number()) return true;
  const double d = j.get<double>();
  std::string list;
  // The list for the message grows while searching and is used only when nothing matches. An empty
  // allowed list refuses all numbers.
  for (double a : allowed) {
    if (d == a) return true;
    list += (list.empty() ? "" : ", ") + Number(a);
  }
  return ctx.Fail(ptr, "expected one of " + list + ", got " + j.dump());
}

// Out is written before the finite check, so callers must not use it after a false return.
bool LoadDouble(const Json& j, double& out, LoadContext& ctx, const std::string& ptr) {
  if (!j.is_number()) return ctx.Fail(ptr, Got("a number", j));
  out = j.get<double>();
  if (!std::isfinite(out)) return ctx.Fail(ptr, "number out of range");
  return true;
}

// Goes through double so that the size can be checked before narrowing: 1e39 is finite as a double
// but above the largest float (about 3.4e38), and converting it would be undefined.
bool LoadFloat(const Json& j, float& out, LoadContext& ctx, const std::string& ptr) {
  double d = 0.0;
  if (!LoadDouble(j, d, ctx, ptr)) return false;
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

void SaveInteger(long long v, Json& out) {
  out = v;
}
// Separate from SaveInteger because values above the long long maximum would turn negative there:
// 18446744073709551615 would be written as -1.
void SaveUnsigned(unsigned long long v, Json& out) {
  out = v;
}
void SaveString(std::string_view v, Json& out) {
  out = std::string(v);
}

// Elements go straight into out, so [1, "a", 3] fails with out[0] already changed. The callers
// here and in the header therefore pass a local array and copy it only on success.
bool LoadFloats(const Json& j, float* out, size_t count, size_t minCount, LoadContext& ctx,
                const std::string& ptr) {
  // The wording suits counts that differ by one: a colour passes count 4 and minCount 3 and gets
  // "an array of 3 or 4 numbers".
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

// Starting from an explicit array makes a count of 0 save as [] and not null; the other array
// savers do the same.
void SaveFloats(const float* v, size_t count, Json& out) {
  out = Json::array();
  for (size_t i = 0; i < count; ++i)
    out.push_back(FloatToJson(v[i]));
}

// Accepts an object of quaternion components or an array of three Euler angles. Out is assigned
// only once the whole value has been read.
bool LoadQuat(const Json& j, Quat& out, LoadContext& ctx, const std::string& ptr, bool normalize) {
  if (j.is_object()) {
    // Keys left out keep the identity's values: {} is no rotation, and {"x": 1, "w": 0} gives (1,
    // 0, 0, 0). The order of keys must match that of q, since the index found in one is used in
    // the other.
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
    // Rounding comes before wrapping, because it can reach 360 itself: 359.9996 becomes 360 and
    // then 0. One turn at most is added or taken away (-90 gives 270), so the input must not lie
    // further out than that.
    double d = std::round(static_cast<double>(e[i]) * 1e3) / 1e3;
    if (d >= 360.0) d -= 360.0;
    // The equality case also turns -0.0 into 0.0: -0.0004 rounds to -0.0, which would otherwise be
    // kept with its sign.
    if (d <= 0.0) d = d < 0.0 ? d + 360.0 : 0.0;
    out[i] = static_cast<float>(d);
  }
  return out;
}

// Walks e towards angles that read back (Normalized(Euler(e))) to themselves.
bool SettleEuler(Vec3& e) {
  // The limit ends walks that never reach a fixed point. On false e holds the last step and not
  // the angles passed in, and CanonicalEuler goes on from there.
  for (int i = 0; i < 8; ++i) {
    const Vec3 next = RoundEuler(ToEuler(Normalized(Euler(e))));
    if (next == e) return true;
    e = next;
  }
  return false;
}
}  // namespace

// Tries the rounded angles of q first, then a version locked at the pole, and takes the first that
// survives a load and save unchanged. This keeps repeated saves from drifting.
Vec3 CanonicalEuler(Quat q) {
  Vec3 e = RoundEuler(ToEuler(q));
  if (SettleEuler(e)) return e;
  // Near gimbal lock y and z are ill-conditioned and may not settle: lock x exactly and fold
  // the turn into y.
  Vec3 locked =
      RoundEuler(ToEuler(Normalized(Euler(Vec3{e.x < 180.0f ? 90.0f : 270.0f, e.y, e.z}))));
  // RoundEuler has put x in [0, 360), so an x of 89.98 was locked to 90 and one of 270.02, the
  // written form of -89.98, to 270.
  if (SettleEuler(locked)) return locked;
  // Neither version settled, so the last step of the first walk is returned; these angles may
  // change again at a later save.
  return e;
}

// --- Enumerations and flag sets ---

namespace {
// The match is exact, including case, and the first entry with the name wins. Out is untouched
// when there is none.
bool FindEnumName(std::string_view name, const EnumName* names, size_t count, long long& out) {
  for (size_t i = 0; i < count; ++i) {
    if (names[i].name == name) {
      out = names[i].value;
      return true;
    }
  }
  return false;
}

// The bit Flags<E>::Bit gives a value; values outside 0..31 have none.
uint32_t FlagBit(long long value) {
  // The range test must come before the shift, since shifting by a negative amount or by 32 or
  // more is undefined. Value 3 gives 8.
  return value >= 0 && value < 32 ? (1u << static_cast<uint32_t>(value)) : 0u;
}
}  // namespace

bool LoadEnumName(const Json& j, const EnumName* names, size_t count, long long& out,
                  LoadContext& ctx, const std::string& ptr) {
  if (!j.is_string()) {
    return ctx.Fail(ptr, std::string("expected a name, got ") + JsonKindName(j));
  }
  // get_ref borrows the string without a copy; it throws on any other JSON type, so the check
  // above has to stay first.
  const std::string& name = j.get_ref<const std::string&>();
  if (FindEnumName(name, names, count, out)) return true;
  std::string all;
  // A failed lookup lists the accepted names in table order, so the message alone is enough to
  // correct the data.
  for (size_t i = 0; i < count; ++i) {
    all += all.empty() ? "" : ", ";
    all += names[i].name;
  }
  return ctx.Fail(ptr, "unknown name \"" + name + "\" (one of: " + all + ")");
}

// Collects the bits locally and stores them at the end, so a bad name leaves mask as it was. Names
// with values 0 and 2 give 1 | 4 = 5; repeating a name changes nothing, and [] gives 0.
bool LoadEnumFlags(const Json& j, const EnumName* names, size_t count, uint32_t& mask,
                   LoadContext& ctx, const std::string& ptr) {
  if (!j.is_array()) {
    return ctx.Fail(ptr, std::string("expected an array of names, got ") + JsonKindName(j));
  }
  uint32_t out = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    long long value = 0;
    if (!LoadEnumName(j[i], names, count, value, ctx, JsonChild(ptr, i))) return false;
    out |= FlagBit(value);
  }
  mask = out;
  return true;
}

// Names are written in table order, whatever order they were loaded in. If two names share a
// value, both are written.
void SaveEnumFlags(uint32_t mask, const EnumName* names, size_t count, Json& out) {
  out = Json::array();
  for (size_t i = 0; i < count; ++i)
    if ((mask & FlagBit(names[i].value)) != 0) out.push_back(std::string(names[i].name));
}

bool LoadNamedMask(const Json& j, const MaskBitName* names, size_t count, std::string_view noun,
                   int32_t& mask, LoadContext& ctx, const std::string& ptr) {
  // The integer form is the int32_t value, so a mask with the top bit set has to be negative: -1
  // sets all 32 bits, while 4294967295 is out of range.
  if (j.is_number_integer()) {
    long long v = 0;
    if (!LoadInteger(j, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v,
                     ctx, ptr))
      return false;
    mask = static_cast<int32_t>(v);
    return true;
  }
  if (!j.is_array()) {
    return ctx.Fail(ptr, "expected an array of " + std::string(noun) +
                             " names or an integer, got " + JsonKindName(j));
  }
  // Bits are gathered unsigned and stored only after the last name is accepted, so a failure
  // leaves mask unchanged.
  uint32_t out = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    const MaskBitName* found = nullptr;
    if (e.is_string()) {
      for (size_t n = 0; n < count; ++n)
        if (e.get_ref<const std::string&>() == names[n].name) found = &names[n];
    }
    // Reached for an unknown name and for an element that is not a string; the message quotes the
    // former and gives the JSON kind of the latter.
    if (!found) {
      std::string all;
      for (size_t n = 0; n < count; ++n) {
        all += all.empty() ? "" : ", ";
        all += names[n].name;
      }
      return ctx.Fail(
          JsonChild(ptr, i),
          "expected one of the " + std::string(noun) + " names " + all + ", got " +
              (e.is_string() ? "\"" + e.get<std::string>() + "\"" : std::string(JsonKindName(e))));
    }
    out |= found->bit;
  }
  mask = static_cast<int32_t>(out);
  return true;
}

// With names for bits 1 and 2, mask 3 is written as both names, but 5 is written as the number 5
// because bit 4 has no name and would be lost. Mask 0 gives [].
void SaveNamedMask(int32_t mask, const MaskBitName* names, size_t count, Json& out) {
  uint32_t named = 0;
  for (size_t n = 0; n < count; ++n)
    named |= names[n].bit;
  // Unsigned, so that the complement and the tests work on plain bits even for a negative mask.
  const auto bits = static_cast<uint32_t>(mask);
  if ((bits & ~named) != 0) {
    out = mask;
    return;
  }
  out = Json::array();
  for (size_t n = 0; n < count; ++n)
    if ((bits & names[n].bit) != 0) out.push_back(std::string(names[n].name));
}

// --- Arrays ---

bool LoadArray(const Json& j, void* array, const ArrayAccess& access, LoadContext& ctx,
               const std::string& ptr) {
  if (!j.is_array()) return ctx.Fail(ptr, Got("an array", j));
  // Elements are loaded in place, so the array needs its final size before the first address is
  // taken; growing a vector later could move them. The vector kind passes a fresh local vector,
  // which keeps a partly loaded array out of the field.
  access.resize(array, j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    if (!access.load(j[i], access.at(array, i), ctx, JsonChild(ptr, i))) return false;
  }
  return true;
}

void SaveArray(const void* array, const ArrayAccess& access, SaveContext& ctx, Json& out) {
  out = Json::array();
  const size_t n = access.size(array);
  for (size_t i = 0; i < n; ++i) {
    // A fresh value per element, so nothing carries over from the one before; it is moved into the
    // array to avoid a deep copy.
    Json e;
    access.save(access.constAt(array, i), ctx, e);
    out.push_back(std::move(e));
  }
}

// --- References ---

bool LoadObjectRef(const Json& j, HandleId& out, LoadContext& ctx, const std::string& ptr) {
  // Null is handled before the scene check, so an empty reference is accepted even where ids are
  // not allowed.
  if (j.is_null()) {
    out = {};
    return true;
  }
  if (!j.is_string()) return ctx.Fail(ptr, Got("an object id or null", j));
  if (!ctx.HasSceneIds()) return ctx.Fail(ptr, "scene references are not allowed here");
  const auto& id = j.get_ref<const std::string&>();
  if (ctx.FindObject(id, out)) return true;
  // The load has already failed here; this second lookup only tells an id of the wrong sort from
  // an unknown one.
  if (ctx.FindComponent(id, false)) {
    return ctx.Fail(ptr, "\"" + id + "\" is a component, but the field needs an object");
  }
  return ctx.Fail(ptr, "no object with id \"" + id + "\"");
}

// True does not mean that a component was found: a JSON null also succeeds and leaves out null.
// Callers must test out themselves, as LoadPersistentCalls and the Ref kind do.
bool LoadComponentRef(const Json& j, bool allowTransform, Component*& out, LoadContext& ctx,
                      const std::string& ptr) {
  out = nullptr;
  if (j.is_null()) return true;
  if (!j.is_string()) return ctx.Fail(ptr, Got("a component id or null", j));
  if (!ctx.HasSceneIds()) return ctx.Fail(ptr, "scene references are not allowed here");
  const auto& id = j.get_ref<const std::string&>();
  out = ctx.FindComponent(id, allowTransform);
  if (out) return true;
  // Looked up only for a clearer message when the id belongs to an object.
  HandleId obj;
  if (ctx.FindObject(id, obj)) {
    return ctx.Fail(ptr, "\"" + id + "\" is an object, but the field needs a component");
  }
  return ctx.Fail(ptr, "no component with id \"" + id + "\"");
}

void SaveComponentRef(HandleId id, SaveContext& ctx, Json& out) {
  out = ctx.ComponentId(id);
}

// For callers whose component exists but failed the cast to the field's type. It returns the
// result of Fail, so they can return it directly.
bool FailWrongComponent(const Component& c, std::string_view wanted, LoadContext& ctx,
                        const std::string& ptr) {
  return ctx.Fail(
      ptr, "\"" + c.dataId + "\" is a " + ComponentTypeName(c) + ", not a " + std::string(wanted));
}

// --- Events ---

namespace {
// The kind declared by the operation picks the reader, not the look of the JSON: 1 for a Float is
// stored as 1.0f, while 1.5 for an Int is refused. Out is set only on success.
bool LoadArg(const Json& j, OpArgKind kind, OpArg& out, LoadContext& ctx, const std::string& ptr) {
  switch (kind) {
    case OpArgKind::None:
      // Even an explicit null is refused, so the key has to be left out.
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

// Builds the whole list aside and moves it into out at the end, so one bad entry leaves the
// existing calls in place.
bool LoadPersistentCalls(const Json& j, std::vector<PersistentCall>& out, LoadContext& ctx,
                         const std::string& ptr) {
  if (!j.is_array()) return ctx.Fail(ptr, Got("an array of bound calls", j));
  std::vector<PersistentCall> calls;
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    const std::string p = JsonChild(ptr, i);
    if (!e.is_object()) return ctx.Fail(p, Got("an object", e));
    // Keys are checked before they are read, so a misspelt "args" is reported and not silently
    // dropped.
    for (auto it = e.begin(); it != e.end(); ++it) {
      if (it.key() != "target" && it.key() != "op" && it.key() != "arg")
        return ctx.Fail(JsonChild(p, it.key()), "unknown key");
    }
    if (!e.contains("target")) return ctx.Fail(p, "missing \"target\"");
    if (!e.contains("op")) return ctx.Fail(p, "missing \"op\"");
    Component* target = nullptr;
    const std::string targetPtr = JsonChild(p, "target");
    // With false, an object's id is not taken as naming its transform. The target must be resolved
    // before the operation, because its type decides which operations exist.
    if (!LoadComponentRef(e["target"], false, target, ctx, targetPtr)) return false;
    // LoadComponentRef accepts null as an empty reference, but a bound call needs a target.
    if (!target) return ctx.Fail(targetPtr, "expected a component id, got null");
    std::string op;
    if (!LoadString(e["op"], op, ctx, JsonChild(p, "op"))) return false;
    const OpDesc* desc = target->type().desc.FindOp(op);
    if (!desc) {
      return ctx.Fail(JsonChild(p, "op"),
                      ComponentTypeName(*target) + " has no operation \"" + op + "\"");
    }
    // The call keeps the component's handle and not the pointer, which is used only while loading.
    PersistentCall call{target->handle(), op, {}};
    // The argument is optional in the data; when the key is missing, call.arg stays as it was
    // initialised.
    if (e.contains("arg") && !LoadArg(e["arg"], desc->arg, call.arg, ctx, JsonChild(p, "arg")))
      return false;
    calls.push_back(std::move(call));
  }
  out = std::move(calls);
  return true;
}

void SavePersistentCalls(const std::vector<PersistentCall>& calls, SaveContext& ctx, Json& out) {
  out = Json::array();
  for (const PersistentCall& c : calls) {
    Json e = Json::object();
    e["target"] = ctx.ComponentId(c.target);
    e["op"] = c.op;
    // The key is left out for None because LoadArg refuses an argument there. In the other cases
    // the kind just tested is what allows the result of If to be dereferenced.
    switch (c.arg.kind()) {
      case OpArgKind::None:
        break;
      case OpArgKind::Bool:
        e["arg"] = *c.arg.If<bool>();
        break;
      case OpArgKind::Int:
        e["arg"] = *c.arg.If<int>();
        break;
      case OpArgKind::Float:
        e["arg"] = FloatToJson(*c.arg.If<float>());
        break;
      case OpArgKind::String:
        e["arg"] = *c.arg.If<std::string>();
        break;
    }
    out.push_back(std::move(e));
  }
}

// Copies the calls whole, then passes the targets through Remap so that they follow the copy's
// handles; operation names and arguments stay the same.
void CopyPersistentCalls(const std::vector<PersistentCall>& src, std::vector<PersistentCall>& dst,
                         const CopyContext& ctx) {
  dst = src;
  for (PersistentCall& c : dst)
    c.target = ctx.Remap(c.target);
}

// --- Files a field names ---

bool LoadAssetField(const Json& j, std::type_index type, std::shared_ptr<const void>& asset,
                    std::string& path, LoadContext& ctx, const std::string& ptr) {
  if (j.is_null()) {
    asset.reset();
    path.clear();
    return true;
  }
  // The size test refuses extra keys. The order matters: operator[] on a const object needs the
  // key to exist, so contains comes first.
  if (!j.is_object() || j.size() != 1 || !j.contains("asset") || !j["asset"].is_string()) {
    return ctx.Fail(ptr, "expected {\"asset\": \"<path>\"} or null");
  }
  const std::string& p = j["asset"].get_ref<const std::string&>();
  // A null asset counts as failure. Path is set only after success, so it keeps its old text when
  // loading fails.
  asset = ctx.LoadAsset(p, type, JsonChild(ptr, "asset"));
  if (!asset) return false;
  path = p;
  return true;
}

bool LoadRecordField(const Json& j, std::type_index type, std::shared_ptr<const void>& record,
                     LoadContext& ctx, const std::string& ptr) {
  if (j.is_null()) {
    record.reset();
    return true;
  }
  if (!j.is_object() || j.size() != 1 || !j.contains("record") || !j["record"].is_string()) {
    return ctx.Fail(ptr, "expected {\"record\": \"<path>\"} or null");
  }
  // No path is handed back, unlike for assets: the record kind's Save finds it from the record
  // pointer through RecordPathOf.
  record =
      ctx.LoadRecord(j["record"].get_ref<const std::string&>(), type, JsonChild(ptr, "record"));
  return record != nullptr;
}

// The key is "asset" or "record", giving the one-key object that the two loaders above expect.
void SaveFileField(const char* key, const std::string& path, Json& out) {
  if (path.empty()) {
    out = nullptr;
    return;
  }
  out = Json::object();
  out[key] = path;
}

}  // namespace tf::detail

namespace tf {

// --- The kinds of plain types ---

bool FieldKind<bool>::Load(const Json& j, bool& v, LoadContext& ctx, const std::string& p) {
  return detail::LoadBool(j, v, ctx, p);
}
void FieldKind<bool>::Save(bool v, SaveContext&, Json& out) {
  out = v;
}

bool FieldKind<float>::Load(const Json& j, float& v, LoadContext& ctx, const std::string& p) {
  return detail::LoadFloat(j, v, ctx, p);
}
void FieldKind<float>::Save(float v, SaveContext&, Json& out) {
  out = FloatToJson(v);
}

bool FieldKind<double>::Load(const Json& j, double& v, LoadContext& ctx, const std::string& p) {
  return detail::LoadDouble(j, v, ctx, p);
}
void FieldKind<double>::Save(double v, SaveContext&, Json& out) {
  out = DoubleToJson(v);
}

bool FieldKind<std::string>::Load(const Json& j, std::string& v, LoadContext& ctx,
                                  const std::string& p) {
  return detail::LoadString(j, v, ctx, p);
}
void FieldKind<std::string>::Save(const std::string& v, SaveContext&, Json& out) {
  out = v;
}

bool FieldKind<Quat>::Load(const Json& j, Quat& v, LoadContext& ctx, const std::string& p) {
  return detail::LoadQuat(j, v, ctx, p);
}
// Written as Euler angles even if the value was loaded from the x, y, z, w form.
void FieldKind<Quat>::Save(Quat v, SaveContext&, Json& out) {
  const Vec3 e = detail::CanonicalEuler(v);
  const float f[3] = {e.x, e.y, e.z};
  detail::SaveFloats(f, 3, out);
}

bool FieldKind<Color>::Load(const Json& j, Color& v, LoadContext& ctx, const std::string& p) {
  // Alpha starts at 1 and not at v.a, so [r, g, b] gives an opaque colour whatever the field held
  // before.
  float f[4] = {v.r, v.g, v.b, 1.0f};
  if (!detail::LoadFloats(j, f, 4, 3, ctx, p)) return false;
  v = Color{f[0], f[1], f[2], f[3]};
  return true;
}
// Alpha is written even when it is 1, so the result does not depend on the loader's default.
void FieldKind<Color>::Save(Color v, SaveContext&, Json& out) {
  const float f[4] = {v.r, v.g, v.b, v.a};
  detail::SaveFloats(f, 4, out);
}

bool FieldKind<Ref<SceneObject>>::Load(const Json& j, Ref<SceneObject>& v, LoadContext& ctx,
                                       const std::string& p) {
  HandleId id;
  if (!detail::LoadObjectRef(j, id, ctx, p)) return false;
  v = Ref<SceneObject>::FromId(id);
  return true;
}
void FieldKind<Ref<SceneObject>>::Save(const Ref<SceneObject>& v, SaveContext& ctx, Json& out) {
  out = ctx.ObjectId(v.id());
}

}  // namespace tf
