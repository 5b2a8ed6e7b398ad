#pragma once
// Base64 (the standard alphabet, padded with '=', no line breaks): binary data, such as a PNG
// image, carried inside a text document.
#include <cstddef>
#include <string>
#include <string_view>

namespace tf {

// The base64 text of bytes.
std::string EncodeBase64(std::string_view bytes);

// The number of bytes that base64 text of the given length decodes to at most.
constexpr size_t DecodedBase64Size(size_t textLength) {
  return textLength / 4 * 3;
}

// Decodes base64 text into out; false with the reason in error ("character 7 '*' is not
// base64", "15 characters, not a multiple of 4", "padding before the end") when the text is not
// strict base64: no whitespace, no missing padding, no bits left over after the last byte.
bool DecodeBase64(std::string_view text, std::string& out, std::string& error);

}  // namespace tf
