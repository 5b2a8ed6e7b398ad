#include "engine/types/DataContext.h"

#include <string>

namespace tf {

namespace {
// The length of the well-formed UTF-8 sequence starting at text[i], or 0 when it is not one.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = b(i);
  size_t n = 0;
  unsigned char lo = 0x80, hi = 0xbf;  // the allowed range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) {
    n = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    n = 3;
    if (lead == 0xe0) lo = 0xa0;
    if (lead == 0xed) hi = 0x9f;  // no surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    n = 4;
    if (lead == 0xf0) lo = 0x90;
    if (lead == 0xf4) hi = 0x8f;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  if (b(i + 1) < lo || b(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if (b(i + k) < 0x80 || b(i + k) > 0xbf) return 0;
  return n;
}

// An error is one line whatever the data held: keys, ids and names quoted from a file may
// contain control characters, which are written as escapes.
std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) {
      // Whole UTF-8 sequences are kept; any other byte is written as an escape.
      const size_t n = Utf8SequenceLength(text, i);
      if (n > 0) {
        out.append(text.substr(i, n));
        i += n - 1;
      } else {
        static const char kHex[] = "0123456789abcdef";
        out += "\\x";
        out += kHex[u >> 4];
        out += kHex[u & 15];
      }
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7f) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}
}  // namespace

bool LoadContext::Fail(const std::string& pointer, std::string_view message) {
  if (error_.empty()) {
    error_ = OneLine(fileName_ + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " +
                     std::string(message));
  }
  return false;
}

bool LoadContext::FailFile(std::string_view message) {
  if (error_.empty()) error_ = OneLine(fileName_ + ": " + std::string(message));
  return false;
}

bool LoadContext::FailWith(std::string error) {
  if (error_.empty()) error_ = OneLine(error);
  return false;
}

HandleId LoadContext::LoadTemplateFor(LoadContext& reporter, std::string_view,
                                      const std::string& pointer) {
  reporter.Fail(pointer, "templates are not allowed here");
  return {};
}

}  // namespace tf
