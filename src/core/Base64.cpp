/*
 * Converts bytes to padded Base64 text and back. One alphabet string serves both directions: the
 * encoder indexes it, and the decoder looks characters up in a reverse table built from it at
 * compile time. Decoding is strict, so line breaks, misplaced padding and nonzero spare bits are
 * refused with a one-line reason.
 */
#include "core/Base64.h"

#include <array>
#include <cstdint>

#include "core/Format.h"

namespace tf {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of each character, or -1 for characters outside the alphabet.
constexpr std::array<int8_t, 256> kValues = [] {
  std::array<int8_t, 256> values{};
  values.fill(-1);
  for (size_t i = 0; i < kAlphabet.size(); ++i)
    values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return values;
}();

std::string Shown(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Unary plus promotes the byte to int, so Format gets a number rather than a character.
  return u >= 0x20 && u < 0x7f ? Format("'{0}'", std::string(1, c)) : Format("byte {0}", +u);
}

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                       static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  // One or two leftover bytes are zero-filled to 24 bits, and '=' stands for each missing byte:
  // "M" gives "TQ==" and "Ma" gives "TWE=".
  if (rest > 0) {
    uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (rest == 2) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Writes out only on success and error only on failure; empty text succeeds with no bytes.
bool DecodeBase64(std::string_view text, std::string& out, std::string& error) {
  if (text.size() % 4 != 0) {
    error = Format("{0} characters, not a multiple of 4", text.size());
    return false;
  }
  // At most two '=' close the text; nothing follows them.
  size_t padding = 0;
  // Stopping at two leaves any further '=' to the loop below, which reports it as misplaced.
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
    ++padding;
  const size_t end = text.size() - padding;
  std::string bytes;
  bytes.reserve(DecodedBase64Size(text.size()));
  uint32_t bits = 0;
  int count = 0;
  for (size_t i = 0; i < end; ++i) {
    const int8_t v = kValues[static_cast<unsigned char>(text[i])];
    if (v < 0) {
      error = text[i] == '=' ? Format("padding at character {0}, before the end", i + 1)
                             : Format("character {0} {1} is not base64", i + 1, Shown(text[i]));
      return false;
    }
    bits = bits << 6 | static_cast<uint32_t>(v);
    if (++count == 4) {
      bytes += static_cast<char>(bits >> 16);
      bytes += static_cast<char>((bits >> 8) & 0xff);
      bytes += static_cast<char>(bits & 0xff);
      bits = 0;
      count = 0;
    }
  }
  // A last group of two or three characters carries one or two bytes; the bits past them are 0.
  if (count == 2 || count == 3) {
    // Two characters hold 12 bits, 4 of them spare; three hold 18, 2 of them spare. "TWE=" leaves
    // 79236, whose low two bits are 0, and the shift gives 0x4D61, "Ma". "TWF=" is refused, so
    // each byte string has a single accepted spelling.
    const int spare = count == 2 ? 4 : 2;
    if ((bits & ((1u << spare) - 1)) != 0) {
      error = "bits left over after the last byte";
      return false;
    }
    bits >>= spare;
    if (count == 3) bytes += static_cast<char>(bits >> 8);
    bytes += static_cast<char>(bits & 0xff);
  }
  out = std::move(bytes);
  return true;
}

}  // namespace tf
