#include "engine/types/Json.h"

#include <cmath>
#include <cstdlib>
#include <set>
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

// Follows the parser's events to know the JSON pointer of every key, and keeps the first key
// an object repeats.
class DuplicateKeys {
 public:
  bool Event(Json::parse_event_t event, const Json& parsed) {
    using E = Json::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start:
        Enter(event == E::array_start);
        break;
      case E::key:
        if (!frames_.empty()) {
          Frame& f = frames_.back();
          f.key = parsed.get<std::string>();
          if (!f.keys.insert(f.key).second && duplicate_.empty()) duplicate_ = Here(f.key);
        }
        break;
      case E::object_end:
      case E::array_end:
        if (!frames_.empty()) frames_.pop_back();
        Advance();
        break;
      case E::value:
        Advance();
        break;
    }
    return true;
  }
  const std::string& duplicate() const { return duplicate_; }

 private:
  struct Frame {
    bool array = false;
    size_t next = 0;
    std::set<std::string> keys;
    std::string key;
    std::string pointer;
  };
  void Enter(bool array) {
    Frame f;
    f.array = array;
    if (!frames_.empty()) {
      const Frame& parent = frames_.back();
      f.pointer = parent.array ? JsonChild(parent.pointer, parent.next)
                               : JsonChild(parent.pointer, parent.key);
    }
    frames_.push_back(std::move(f));
  }
  void Advance() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().next;
  }
  std::string Here(const std::string& key) const { return JsonChild(frames_.back().pointer, key); }

  std::vector<Frame> frames_;
  std::string duplicate_;
};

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

}  // namespace

bool ParseJson(std::string_view text, Json& out, std::string& pointer, std::string& error) {
  pointer.clear();
  DuplicateKeys keys;
  try {
    out = Json::parse(text.begin(), text.end(),
                      [&keys](int, Json::parse_event_t event, Json& parsed) {
                        return keys.Event(event, parsed);
                      });
  } catch (const Json::parse_error& e) {
    const std::string what = e.what();
    const size_t close = what.find("] ");
    error = close == std::string::npos ? what : what.substr(close + 2);
    return false;
  } catch (const Json::out_of_range& e) {
    // A number past what a double holds ("1e400"): say so where it stands.
    const std::string what = e.what();
    const size_t open = what.find('\'');
    const size_t end = what.rfind('\'');
    const std::string number =
        open != std::string::npos && end > open ? what.substr(open + 1, end - open - 1) : "";
    const size_t at = number.empty() ? std::string::npos : text.find(number);
    error = (at == std::string::npos ? std::string("parse error")
                                     : "parse error at " + Place(text, at)) +
            ": the number " + number + " is too large";
    return false;
  } catch (const Json::exception& e) {
    error = "cannot be read";
    return false;
  }
  if (!keys.duplicate().empty()) {
    pointer = keys.duplicate();
    error = "duplicate key";
    return false;
  }
  return true;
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
