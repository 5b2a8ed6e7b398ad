#include "engine/types/Json.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/ShortestFloat.h"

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

// Line and column (from 1) of byte offset in text.
std::string Place(std::string_view text, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the first '[' or '{' that opens level limit + 1, outside strings; text's size
// when none does. Exact for text the parser accepted up to that bracket.
size_t OpeningPast(std::string_view text, size_t limit) {
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return text.size();
}

// Builds the document from the parser's events (nlohmann's SAX interface) and refuses, as soon
// as the parser reaches them, an object that repeats a key and nesting deeper than
// kMaxJsonDepth, so a hostile file is turned away before it costs memory. A member goes at the
// back of its object's list of pairs: the ordered object's own insert searches the whole list
// for the key first, which makes wide objects quadratic. Keys are checked against the ones
// before them by a scan while an object is small and by a hash set once it is not.
class DocumentBuilder {
 public:
  explicit DocumentBuilder(Json& root) : root_(root) {}

  bool null() { return Value(Json(nullptr)); }
  bool boolean(bool v) { return Value(Json(v)); }
  bool number_integer(Json::number_integer_t v) { return Value(Json(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value(Json(v)); }
  bool number_float(Json::number_float_t v, const std::string&) { return Value(Json(v)); }
  bool string(std::string& v) { return Value(Json(v)); }
  bool binary(Json::binary_t& v) { return Value(Json(std::move(v))); }
  bool start_object(size_t) { return Open(Json::value_t::object); }
  bool start_array(size_t) { return Open(Json::value_t::array); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(std::string& k) {
    Frame& f = frames_.back();
    Json::object_t& members = f.value->get_ref<Json::object_t&>();
    bool repeated = false;
    if (f.keys) {
      repeated = !f.keys->insert(k).second;
    } else {
      for (const auto& member : members)
        repeated = repeated || member.first == k;
      if (!repeated && members.size() + 1 >= kIndexedFrom) {
        f.keys = std::make_unique<std::unordered_set<std::string>>();
        for (const auto& member : members)
          f.keys->insert(member.first);
        f.keys->insert(k);
      }
    }
    if (repeated) {
      duplicate_ = JsonChild(Pointer(), k);
      return false;
    }
    members.Container::emplace_back(k, nullptr);
    member_ = &members.back().second;
    return true;
  }

  bool parse_error(size_t position, const std::string& token, const Json::exception& e) {
    if (e.id == 406) {
      // A number past what a double holds ("1e400"): the position is just after it.
      overflowAt_ = position >= token.size() ? position - token.size() : 0;
      overflowNumber_ = token;
      return false;
    }
    const std::string what = e.what();
    const size_t close = what.find("] ");
    error_ = close == std::string::npos ? what : what.substr(close + 2);
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  const std::string& duplicate() const { return duplicate_; }
  const std::string& error() const { return error_; }
  bool overflow() const { return !overflowNumber_.empty(); }
  size_t overflowAt() const { return overflowAt_; }
  const std::string& overflowNumber() const { return overflowNumber_; }

 private:
  static constexpr size_t kIndexedFrom = 16;

  struct Frame {
    Json* value = nullptr;
    std::unique_ptr<std::unordered_set<std::string>> keys;
  };

  // Places a value where the parser is: the document itself, the next element of the open
  // array, or the member whose key came last.
  Json* Put(Json&& v) {
    if (frames_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Json& top = *frames_.back().value;
    if (top.is_array()) {
      Json::array_t& elements = top.get_ref<Json::array_t&>();
      elements.push_back(std::move(v));
      return &elements.back();
    }
    *member_ = std::move(v);
    return member_;
  }
  bool Value(Json&& v) {
    Put(std::move(v));
    return true;
  }
  bool Open(Json::value_t kind) {
    if (frames_.size() >= kMaxJsonDepth) {
      tooDeep_ = true;
      return false;
    }
    Json* value = Put(Json(kind));
    frames_.push_back(Frame{value, nullptr});
    return true;
  }
  bool Close() {
    frames_.pop_back();
    return true;
  }
  // The JSON pointer of the innermost open value.
  std::string Pointer() const {
    std::string p;
    for (size_t i = 1; i < frames_.size(); ++i) {
      const Json& parent = *frames_[i - 1].value;
      if (parent.is_array()) {
        p = JsonChild(p, parent.size() - 1);
      } else {
        p = JsonChild(p, parent.get_ref<const Json::object_t&>().back().first);
      }
    }
    return p;
  }

  Json& root_;
  std::vector<Frame> frames_;
  Json* member_ = nullptr;
  bool tooDeep_ = false;
  std::string duplicate_;
  std::string error_;
  size_t overflowAt_ = 0;
  std::string overflowNumber_;
};

}  // namespace

bool ParseJson(std::string_view text, Json& out, std::string& pointer, std::string& error) {
  pointer.clear();
  error.clear();
  out = Json();
  DocumentBuilder builder(out);
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const Json::exception&) {
    error = "cannot be read";
    out = Json();
    return false;
  }
  if (ok) return true;
  out = Json();
  if (!builder.duplicate().empty()) {
    pointer = builder.duplicate();
    error = "duplicate key";
  } else if (builder.tooDeep()) {
    error = "parse error at " + Place(text, OpeningPast(text, kMaxJsonDepth)) +
            ": nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
  } else if (builder.overflow()) {
    error = "parse error at " + Place(text, builder.overflowAt()) + ": the number " +
            builder.overflowNumber() + " is too large";
  } else {
    error = builder.error().empty() ? std::string("cannot be read") : builder.error();
  }
  return false;
}

namespace {
// Whole numbers in the range of a 64-bit integer are written without a fraction.
Json WholeOrFloat(double d) {
  if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18)
    return Json(static_cast<int64_t>(d));
  return Json(d);
}
}  // namespace

Json FloatToJson(float v) {
  if (!std::isfinite(v)) return Json(nullptr);
  // The float's shortest digits, read as a double: that double prints with the same digits.
  const double d = std::strtod(ShortestScientific(v).c_str(), nullptr);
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
