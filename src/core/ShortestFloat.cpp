#include "core/ShortestFloat.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <version>

namespace tf {

namespace {

template <typename T>
T ReadBack(const char* text) {
  if constexpr (std::is_same_v<T, float>) {
    return std::strtof(text, nullptr);
  } else {
    return std::strtod(text, nullptr);
  }
}

// Adds step (+1 or -1) to the last mantissa digit of "d.ddde+XX" text; false when that would
// change the number of digits (a carry out of the first digit, or a borrow into it).
bool StepLastDigit(std::string& text, int step) {
  const size_t e = text.find('e');
  size_t i = e;
  while (i-- > 0) {
    char& c = text[i];
    if (c == '.' || c == '-') continue;
    if (step > 0 && c < '9') {
      ++c;
      return true;
    }
    if (step < 0 && c > '0') {
      --c;
      return !(c == '0' && (i == 0 || text[i - 1] == '-'));
    }
    c = step > 0 ? '0' : '9';
  }
  return false;
}

template <typename T>
std::string Fallback(T v) {
  char buf[64];
  const int maxPrecision = std::numeric_limits<T>::max_digits10 - 1;
  for (int precision = 0; precision <= maxPrecision; ++precision) {
    std::snprintf(buf, sizeof(buf), "%.*e", precision, static_cast<double>(v));
    std::string text(buf);
    if (ReadBack<T>(text.c_str()) == v) return text;
    // Next to a power of two the values that read back lie further on one side than on the
    // other, so the nearest text of this length may miss while its neighbour reads back.
    for (int step : {1, -1}) {
      std::string next = text;
      if (StepLastDigit(next, step) && ReadBack<T>(next.c_str()) == v) return next;
    }
  }
  std::snprintf(buf, sizeof(buf), "%.*e", maxPrecision, static_cast<double>(v));
  return buf;
}

template <typename T>
std::string Shortest(T v) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  char buf[64];
  const std::to_chars_result res =
      std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::scientific);
  return std::string(buf, res.ptr);
#else
  return Fallback(v);
#endif
}

}  // namespace

std::string ShortestScientific(float v) {
  return Shortest(v);
}
std::string ShortestScientific(double v) {
  return Shortest(v);
}
std::string ShortestScientificFallback(float v) {
  return Fallback(v);
}
std::string ShortestScientificFallback(double v) {
  return Fallback(v);
}

}  // namespace tf
