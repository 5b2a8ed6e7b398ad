#pragma once
// String formatting with numbered placeholders: Format("Name {0} not found", name).
// "{}" takes the next argument; "{{" and "}}" are literal braces. Strings, numbers and chars are
// written directly; any other type is written with its operator<<, so any streamable type works
// (the stream itself lives in Format.cpp, so this header stays light). A placeholder without an
// argument stays as written.
// Values print the way designers see them in the editor: bool as "True"/"False", floating
// point as the shortest text that reads back to the same value ("0.5", "3", "1E+07").
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tf {

namespace detail {
std::string FormatImpl(std::string_view fmt, const std::vector<std::string>& args);

// Shortest round-trip text of v. singlePrecision picks the float digit rules (v must then
// hold a float value exactly).
std::string FloatToText(double v, bool singlePrecision);

// Writes *value with write into a string stream and returns the text; write is a small
// per-type function made by ToText, so only Format.cpp needs the stream headers.
using StreamWriter = void (*)(std::ostream& out, const void* value);
std::string StreamToText(const void* value, StreamWriter write);
// An address, written as a stream writes a void pointer.
std::string PointerToText(const void* p);

template <typename T>
std::string ToText(const T& v) {
  if constexpr (std::is_null_pointer_v<T>) {
    return std::string();
  } else if constexpr (std::is_pointer_v<T> && std::is_convertible_v<const T&, std::string_view>) {
    // A null C string prints as nothing rather than being read.
    return v ? std::string(v) : std::string();
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(v));
  } else if constexpr (std::is_same_v<T, bool>) {
    return v ? "True" : "False";
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatToText(v, true);
  } else if constexpr (std::is_floating_point_v<T>) {
    return FloatToText(static_cast<double>(v), false);
  } else if constexpr (std::is_same_v<T, signed char> || std::is_same_v<T, unsigned char>) {
    // int8_t and uint8_t are numbers, not characters.
    return std::to_string(static_cast<int>(v));
  } else if constexpr (std::is_same_v<T, char>) {
    return std::string(1, v);
  } else if constexpr (std::is_integral_v<T>) {
    return std::to_string(v);
  } else if constexpr (std::is_pointer_v<T>) {
    return PointerToText(static_cast<const void*>(v));
  } else {
    return StreamToText(
        &v, [](std::ostream& out, const void* value) { out << *static_cast<const T*>(value); });
  }
}
}  // namespace detail

template <typename... Args>
std::string Format(std::string_view fmt, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return detail::FormatImpl(fmt, {});
  } else {
    return detail::FormatImpl(fmt, {detail::ToText(args)...});
  }
}

}  // namespace tf
