#pragma once
// String formatting with numbered placeholders: Format("Name {0} not found", name).
// "{}" takes the next argument; "{{" and "}}" are literal braces. Arguments are written with
// operator<<, so any streamable type works. A placeholder without an argument stays as written.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

namespace detail {
std::string FormatImpl(std::string_view fmt, const std::vector<std::string>& args);

template <typename T>
std::string ToText(const T& v) {
  if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(v));
  } else if constexpr (std::is_same_v<T, bool>) {
    return v ? "True" : "False";
  } else {
    std::ostringstream s;
    s << v;
    return s.str();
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
