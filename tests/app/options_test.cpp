// The game executable's command line.
#include <gtest/gtest.h>

#include "app/game/Options.h"

namespace tf {
namespace {

TEST(GameOptions, ParsesEveryOption) {
  // Shared by both parses and printed only if the first one yields nothing; success is read from
  // the result itself, not from this string being empty.
  std::string error;
  auto o = ParseGameOptions(
      {"--headless", "--frames", "120", "--fixed-dt", "0.02", "--scene", "scenes/x.json"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 120);
  EXPECT_DOUBLE_EQ(o->fixedDelta, 0.02);
  EXPECT_EQ(o->scene, "scenes/x.json");

  auto defaults = ParseGameOptions({}, error);
  ASSERT_TRUE(defaults);
  EXPECT_FALSE(defaults->headless);
  EXPECT_DOUBLE_EQ(defaults->fixedDelta, 1.0 / 60.0);
}

TEST(GameOptions, RefusesBadValuesWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    // Compared whole, so rewording a message in the parser means changing it here too. The
    // offending argument is quoted back as typed, such as '0.1s'.
    std::string message;
  } cases[] = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "--frames: expected a whole number of frames, got 'ten'"},
      {{"--frames", "-3"}, "--frames: expected a whole number of frames, got '-3'"},
      {{"--fixed-dt", "0"}, "--fixed-dt: expected seconds between 0 and 1, got '0'"},
      {{"--fixed-dt", "nan"}, "--fixed-dt: expected seconds between 0 and 1, got 'nan'"},
      {{"--fixed-dt", "0.1s"}, "--fixed-dt: expected seconds between 0 and 1, got '0.1s'"},
      {{"--fly"}, "unknown option '--fly'"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so a message left by the case before cannot satisfy the
    // comparison below.
    std::string error;
    EXPECT_FALSE(ParseGameOptions(c.args, error));
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
}  // namespace tf
