// The one reader of every data document (scenes, records, materials, shaders, input scripts):
// it gives the same document as the JSON library's own parser, keeps an object's keys in file
// order however many there are, and refuses nesting past its limit and repeated keys.
#include <gtest/gtest.h>

#include <string>

#include "engine/types/Json.h"

namespace tf {
namespace {

std::string Nested(size_t depth, const std::string& inner) {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonDocument, ReadsEveryKindOfValueAsTheLibraryDoes) {
  const std::string texts[] = {
      R"({"a": 1, "b": -2, "c": 18446744073709551615, "d": 1.5e-3, "e": "x\n\u00fc\"",
          "f": [true, false, null, [], {}], "g": {"z": 1, "a": {"m": [0.1, -0]}}})",
      "[[], [[]], {\"\": {\"\": []}}]",
      "\"just a string\"",
      "-12",
      "  null  ",
  };
  for (const std::string& text : texts) {
    Json doc;
    std::string at, why;
    ASSERT_TRUE(ParseJson(text, doc, at, why)) << text << ": " << why;
    EXPECT_EQ(doc, Json::parse(text)) << text;
    EXPECT_EQ(doc.dump(), Json::parse(text).dump()) << "same number kinds and key order";
  }
}

TEST(JsonDocument, NestingUpToTheLimitIsReadAndOneLevelMoreIsRefusedWhereItStarts) {
  Json doc;
  std::string at, why;
  ASSERT_TRUE(ParseJson(Nested(kMaxJsonDepth, "7"), doc, at, why)) << why;
  const Json* inner = &doc;
  for (size_t i = 0; i < kMaxJsonDepth; ++i) {
    ASSERT_TRUE(inner->is_array() && inner->size() == 1u);
    inner = &(*inner)[0];
  }
  EXPECT_EQ(*inner, Json(7));

  // Objects and arrays count alike; the place is the bracket that opens the level too many.
  const std::string tooDeep = "{\"a\":\n  " + Nested(kMaxJsonDepth - 2, "{\"b\": [1]}") + "\n}";
  EXPECT_FALSE(ParseJson(tooDeep, doc, at, why));
  EXPECT_EQ(at, "");
  EXPECT_EQ(why, "parse error at line 2, column " + std::to_string(3 + kMaxJsonDepth - 2 + 6) +
                     ": nested more than 256 levels deep");
  EXPECT_TRUE(doc.is_null()) << "nothing of a refused document is kept";

  // Brackets inside strings are text, not nesting.
  const std::string brackets = "[\"" + std::string(1000, '[') + "\\\"{\"]";
  ASSERT_TRUE(ParseJson(brackets, doc, at, why)) << why;
  EXPECT_EQ(doc[0].get<std::string>().size(), 1002u);
  // A syntax error before the limit is reported as such.
  EXPECT_FALSE(ParseJson("[1 " + Nested(kMaxJsonDepth + 10, ""), doc, at, why));
  EXPECT_NE(why.find("line 1, column 4: syntax error"), std::string::npos) << why;
}

TEST(JsonDocument, AWideObjectKeepsItsKeysInOrderAndARepeatedKeyIsFoundAnywhere) {
  std::string text = "{";
  for (int i = 5000; i > 0; --i)
    text += (i == 5000 ? "\"k" : ", \"k") + std::to_string(i) + "\": " + std::to_string(i);
  Json doc;
  std::string at, why;
  ASSERT_TRUE(ParseJson(text + "}", doc, at, why)) << why;
  ASSERT_EQ(doc.size(), 5000u);
  EXPECT_EQ(doc.begin().key(), "k5000");
  EXPECT_EQ((--doc.end()).key(), "k1");
  EXPECT_EQ(doc["k1234"], Json(1234));

  for (const char* repeated : {"k5000", "k4990", "k17", "k1"}) {
    EXPECT_FALSE(ParseJson(text + ", \"" + repeated + "\": 0}", doc, at, why)) << repeated;
    EXPECT_EQ(at, std::string("/") + repeated);
    EXPECT_EQ(why, "duplicate key");
  }
  // Keys that differ only past a common start, or by an escaped slash, are different keys.
  ASSERT_TRUE(ParseJson(R"({"a/b": 1, "a~b": 2, "a": 3, "ab": 4})", doc, at, why)) << why;
  EXPECT_FALSE(ParseJson(R"({"x": [{"a/b": 1, "a/b": 2}]})", doc, at, why));
  EXPECT_EQ(at, "/x/0/a~1b");
}

}  // namespace
}  // namespace tf
