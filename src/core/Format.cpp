/*
 * Builds message text in two stages: arguments are first turned into strings, then FormatImpl
 * makes one pass over the format and splices them in. Substituted text goes straight to the output
 * and is not scanned again, so braces inside an argument stay literal. Floating-point values are
 * laid out by hand from their shortest digits, while types without a direct conversion go through
 * a string stream.
 */
#include "core/Format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "core/ShortestFloat.h"

namespace tf::detail {

std::string FloatToText(double v, bool singlePrecision) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0.0 ? "Infinity" : "-Infinity";
  // Read from the sign bit because negative zero compares equal to zero; the digits below come
  // from the absolute value, so the sign is put back separately.
  const bool negative = std::signbit(v);
  if (v == 0.0) return negative ? "-0" : "0";

  // Shortest digits that read back to the same value, as d.ddde[+-]x.
  const std::string text = singlePrecision ? ShortestScientific(std::fabs(static_cast<float>(v)))
                                           : ShortestScientific(std::fabs(v));
  const std::string_view sci(text);
  const size_t ePos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, ePos))
    if (c != '.') digits += c;
  const int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());

  // General format: plain notation unless the decimal point would sit more than a type's usual
  // precision (7 for float, 15 for double) past the first digit, or more than four zeros
  // would follow it before the first digit.
  const int count = static_cast<int>(digits.size());
  const int precision = singlePrecision ? 7 : 15;
  // Shortest digits can outnumber the usual precision, so the limit grows with them: the float
  // 16777216 has 8 digits and pointPos 8, and stays plain.
  const int maxDigits = count > precision ? count : precision;
  const int pointPos = exponent + 1;  // digits before the decimal point
  std::string out = negative ? "-" : "";
  // 0.0001 has pointPos -3 and stays plain, while 0.00001 has -4 and becomes 1E-05.
  if (pointPos > maxDigits || pointPos < -3) {
    out += digits[0];
    if (count > 1) {
      out += '.';
      out.append(digits, 1, std::string::npos);
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int mag = exponent < 0 ? -exponent : exponent;
    if (mag < 10) out += '0';
    out += std::to_string(mag);
  } else if (pointPos <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-pointPos), '0');
    out += digits;
  } else if (pointPos >= count) {
    out += digits;
    out.append(static_cast<size_t>(pointPos - count), '0');
  } else {
    out.append(digits, 0, static_cast<size_t>(pointPos));
    out += '.';
    out.append(digits, static_cast<size_t>(pointPos), std::string::npos);
  }
  return out;
}

std::string StreamToText(const void* value, StreamWriter write) {
  std::ostringstream s;
  write(s, value);
  return s.str();
}

std::string PointerToText(const void* p) {
  std::ostringstream s;
  s << p;
  return s.str();
}

std::string FormatImpl(std::string_view fmt, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(fmt.size() + 16);
  size_t next = 0;
  for (size_t i = 0; i < fmt.size(); ++i) {
    char c = fmt[i];
    if (c == '{' && i + 1 < fmt.size() && fmt[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < fmt.size() && fmt[i + 1] == '}') {
      out += '}';
      ++i;
      continue;
    }
    if (c == '{') {
      size_t close = fmt.find('}', i);
      if (close != std::string_view::npos) {
        std::string_view inside = fmt.substr(i + 1, close - i - 1);
        size_t index = next;
        bool ok = true;
        if (!inside.empty()) {
          auto [p, ec] = std::from_chars(inside.data(), inside.data() + inside.size(), index);
          ok = ec == std::errc() && p == inside.data() + inside.size();
        }
        if (ok && index < args.size()) {
          out += args[index];
          // An explicit index also moves the automatic one: "{1} {}" takes arguments 1 and 2.
          next = index + 1;
          i = close;
          continue;
        }
      }
    }
    // Reached by ordinary characters and by a brace that names no usable argument; only that brace
    // is copied, and the scan goes on with the text after it.
    out += c;
  }
  return out;
}

}  // namespace tf::detail
