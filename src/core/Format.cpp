#include "core/Format.h"

#include <charconv>

namespace tf::detail {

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
          next = index + 1;
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

}  // namespace tf::detail
