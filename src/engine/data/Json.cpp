/*
 * Turns values into JSON text with a fixed layout, and gives error messages their kind names and
 * pointer paths. Floats and doubles share one step that drops a needless fraction; non-finite ones
 * become null, as JSON cannot spell them. The writer recurses through objects and nested arrays,
 * two spaces a level, and leaves scalars, keys and the elements of flat arrays to the library's
 * dump.
 */
#include "engine/data/Json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tf {

const char* JsonKindName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

std::string JsonChild(const std::string& parent, std::string_view key) {
  std::string out = parent;
  out += '/';
  // Escaped as in JSON Pointer, so a key holding a slash stays one step: parent "/fields" and key
  // "a/b" give "/fields/a~1b".
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

std::string JsonChild(const std::string& parent, size_t index) {
  return parent + "/" + std::to_string(index);
}

namespace {
// Whole numbers in the range of a 64-bit integer are written without a fraction.
Json WholeOrFloat(double d) {
  // The bound lies below 2^63 (about 9.22e18), so the cast cannot overflow. 3.0 becomes 3; 2.5
  // stays a float.
  if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18)
    return Json(static_cast<int64_t>(d));
  return Json(d);
}
}  // namespace

Json FloatToJson(float v) {
  if (!std::isfinite(v)) return Json(nullptr);
  // The float's shortest digits, read as a double: that double prints with the same digits.
  char buf[64];
  // to_chars writes no terminator, so one byte is held back for it. 0.1f is written as 0.1, where
  // a plain cast to double would print 0.10000000149011612.
  const auto res = std::to_chars(buf, buf + sizeof(buf) - 1, v);
  *res.ptr = '\0';
  const double d = std::strtod(buf, nullptr);
  if (static_cast<float>(d) == v) return WholeOrFloat(d);
  return WholeOrFloat(static_cast<double>(v));
}

Json DoubleToJson(double v) {
  if (!std::isfinite(v)) return Json(nullptr);
  return WholeOrFloat(v);
}

namespace {
bool IsPlain(const Json& j) {
  return !j.is_array() && !j.is_object();
}

void Write(const Json& j, int indent, std::string& out) {
  const auto pad = [&](int n) { out.append(static_cast<size_t>(n) * 2, ' '); };
  if (j.is_object()) {
    if (j.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
      pad(indent + 1);
      // Wrapping the key in a Json gets it quoted and escaped. Invalid UTF-8 is replaced, where
      // dump's default handler would throw.
      out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
      out += ": ";
      Write(it.value(), indent + 1, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    pad(indent);
    out += '}';
  } else if (j.is_array()) {
    bool plain = true;
    for (const Json& e : j)
      plain = plain && IsPlain(e);
    if (j.empty() || plain) {
      out += '[';
      for (size_t i = 0; i < j.size(); ++i) {
        if (i) out += ", ";
        out += j[i].dump(-1, ' ', false, Json::error_handler_t::replace);
      }
      out += ']';
      return;
    }
    out += "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      pad(indent + 1);
      Write(j[i], indent + 1, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    pad(indent);
    out += ']';
  } else {
    out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}
}  // namespace

std::string WriteCanonicalJson(const Json& j) {
  std::string out;
  Write(j, 0, out);
  out += '\n';
  return out;
}

}  // namespace tf
