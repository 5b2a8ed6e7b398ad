#pragma once
// UTF-8 decoding for text strings. Every malformed sequence (a stray continuation byte, a
// sequence cut short, an overlong form, a UTF-16 surrogate, a value above U+10FFFF) becomes one
// U+FFFD replacement character, and decoding resumes at the first byte that was not part of it,
// so one bad byte never swallows the valid characters after it.
#include <string>
#include <string_view>

namespace tf {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string DecodeUtf8(std::string_view text);
// The same into out, reusing its storage.
void DecodeUtf8Into(std::string_view text, std::u32string& out);

}  // namespace tf
