// Base64: binary data carried in text (a saved game's paint images). Encoded text decodes back
// to the same bytes; text that is not strict base64 is refused with the reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Base64.h"

namespace tf {
namespace {

// Runs EncodeBase64 and DecodeBase64 over fixed tables and generated bytes. Known pairs go both
// ways, the generated bytes make a round trip, and malformed text has to fail with an exact
// message. The output string is filled beforehand where a test depends on whether decoding
// replaces it or leaves it alone.
TEST(Base64, EncodesTheStandardExamplesAndDecodesThemBack) {
  struct Case {
    std::string bytes, text;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\x00\xff\xfe", 3), "AP/+"},  // both characters past the letters and digits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EncodeBase64(c.bytes), c.text);
    // Starts non-empty, so decoding must replace the contents rather than append; the empty case
    // has to clear it.
    std::string bytes = "left over", error;
    ASSERT_TRUE(DecodeBase64(c.text, bytes, error)) << error;
    EXPECT_EQ(bytes, c.bytes);
    // The size comes from the text's length alone, so it can only be an upper bound: four
    // characters hold three bytes in "Zm9v" but one in "Zg==".
    EXPECT_LE(bytes.size(), DecodedBase64Size(c.text.size()));
  }
}

TEST(Base64, EveryByteValueAtEveryPlaceComesBack) {
  std::string bytes;
  // 7 is odd, so b * 7 reaches all 256 byte values in each round.
  for (int round = 0; round < 3; ++round)
    for (int b = 0; b < 256; ++b)
      bytes += static_cast<char>((b * 7 + round) & 0xff);
  // 97 leaves remainder 1 when divided by 3, so the lengths 0, 97, 194 and on to 679 cycle through
  // no padding, two padding characters and one.
  for (size_t length = 0; length <= bytes.size(); length += 97) {
    const std::string part = bytes.substr(0, length);
    std::string back, error;
    ASSERT_TRUE(DecodeBase64(EncodeBase64(part), back, error)) << error;
    EXPECT_EQ(back, part) << length << " bytes";
  }
}

TEST(Base64, TextThatIsNotStrictBase64IsRefusedWithTheReason) {
  struct Case {
    const char* what;
    std::string text, error;
  };
  // Positions count from 1, and unprintable bytes are named by their unsigned value. In "Zh==", h
  // is 33 (100001 in binary); the single byte uses its top two bits, which leaves 0001 over, while
  // the g of "Zg==" leaves zeros.
  const std::vector<Case> cases = {
      {"a character outside the alphabet", "Zm9*", "character 4 '*' is not base64"},
      {"a line break", "Zm9\nZm9v", "character 4 byte 10 is not base64"},
      {"a space inside", "Zm9 ", "character 4 ' ' is not base64"},
      {"a control byte", std::string("Zm\x01v", 4), "character 3 byte 1 is not base64"},
      {"a byte past ASCII", "Zm9\xc3", "character 4 byte 195 is not base64"},
      {"missing padding", "Zm8", "3 characters, not a multiple of 4"},
      {"padding in the middle", "Zg==Zm9v", "padding at character 3, before the end"},
      {"three padding characters", "Z===", "padding at character 2, before the end"},
      {"bits past the last byte", "Zh==", "bits left over after the last byte"},
      {"bits past the last two bytes", "Zm9=", "bits left over after the last byte"},
      {"the URL-safe alphabet", "AP_-", "character 3 '_' is not base64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = "kept", error;
    EXPECT_FALSE(DecodeBase64(c.text, bytes, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(bytes, "kept") << "nothing is written on failure";
  }
}

}  // namespace
}  // namespace tf
