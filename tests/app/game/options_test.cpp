// The game executable's command line.
#include <gtest/gtest.h>

#include "app/game/Options.h"

namespace tf {
namespace {

// Each call gets its own argument list but shares one error string, which is printed only when a
// parse returns nothing. The result is checked with ASSERT before it is dereferenced, so a refused
// line ends the test with its message rather than reading an empty optional.
TEST(GameOptions, ParsesEveryOption) {
  std::string error;
  auto o = ParseGameOptions(
      {"--headless", "--frames", "120", "--fixed-dt", "0.02", "--scene", "scenes/x.json"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 120);
  EXPECT_DOUBLE_EQ(o->fixedDelta, 0.02);
  EXPECT_EQ(o->scene, "scenes/x.json");
  auto level = ParseGameOptions({"--level", "3"}, error);
  ASSERT_TRUE(level) << error;
  EXPECT_EQ(level->level, 3);
  auto quality = ParseGameOptions({"--antialias", "fxaa", "--render-scale", "0.75"}, error);
  ASSERT_TRUE(quality) << error;
  EXPECT_EQ(quality->antialiasing, Antialiasing::Fxaa);
  // An unset scale becomes 0 here, so a dropped option fails the comparison instead of reading an
  // empty optional.
  EXPECT_FLOAT_EQ(quality->renderScale.value_or(0.0f), 0.75f);
  // The first pair is spelled out because the list's element type is deduced from it; the bare
  // braces after it then convert to that type.
  for (auto [name, mode] : {std::pair{"off", Antialiasing::Off},
                            {"msaa2", Antialiasing::Msaa2},
                            {"msaa4", Antialiasing::Msaa4}}) {
    auto o2 = ParseGameOptions({"--antialias", name}, error);
    ASSERT_TRUE(o2) << error;
    EXPECT_EQ(o2->antialiasing, mode) << name;
  }
  auto save = ParseGameOptions({"--save", "/tmp/s.json", "--fresh"}, error);
  ASSERT_TRUE(save) << error;
  EXPECT_EQ(save->save, "/tmp/s.json");
  EXPECT_TRUE(save->fresh);

  // An empty command line is valid and leaves each option at its default. The scale and
  // antialiasing stay unset rather than holding a value, so "not asked for" can be told from any
  // mode that was.
  auto defaults = ParseGameOptions({}, error);
  ASSERT_TRUE(defaults);
  EXPECT_FALSE(defaults->headless);
  EXPECT_DOUBLE_EQ(defaults->fixedDelta, 1.0 / 60.0);
  // 0 can only mean that no level was given, since the parser refuses a typed 0 and counts levels
  // from 1.
  EXPECT_EQ(defaults->level, 0) << "the level the scene starts at";
  EXPECT_FALSE(defaults->antialiasing) << "the scene's own choice";
  EXPECT_FALSE(defaults->renderScale);
  EXPECT_EQ(defaults->save, "") << "no save named: the window's own, or none headless";
  EXPECT_FALSE(defaults->fresh);
}

// Covers an option that ends the line without its value, text that is not wholly a number ("0.1s",
// "2.5" for a level), and numbers out of range. A nan must be refused by name, as it compares
// false with both ends of a range.
TEST(GameOptions, RefusesBadValuesWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "--frames: expected a whole number of frames, got 'ten'"},
      {{"--frames", "-3"}, "--frames: expected a whole number of frames, got '-3'"},
      {{"--fixed-dt", "0"}, "--fixed-dt: expected seconds between 0 and 1, got '0'"},
      {{"--fixed-dt", "nan"}, "--fixed-dt: expected seconds between 0 and 1, got 'nan'"},
      {{"--fixed-dt", "0.1s"}, "--fixed-dt: expected seconds between 0 and 1, got '0.1s'"},
      {{"--fly"}, "unknown option '--fly'"},
      {{"--level"}, "--level needs a value"},
      {{"--level", "0"}, "--level: expected a level number, 1 for the first, got '0'"},
      {{"--level", "-2"}, "--level: expected a level number, 1 for the first, got '-2'"},
      {{"--level", "two"}, "--level: expected a level number, 1 for the first, got 'two'"},
      {{"--level", "2.5"}, "--level: expected a level number, 1 for the first, got '2.5'"},
      {{"--antialias", "msaa8"}, "--antialias: expected off, msaa2, msaa4 or fxaa, got 'msaa8'"},
      {{"--render-scale", "0.2"}, "--render-scale: expected a scale between 0.25 and 1, got '0.2'"},
      {{"--render-scale", "1.5"}, "--render-scale: expected a scale between 0.25 and 1, got '1.5'"},
      {{"--save"}, "--save needs a value"},
      {{"--save", ""}, "--save: expected a file name"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so a message left by the case before cannot pass for this one.
    std::string error;
    EXPECT_FALSE(ParseGameOptions(c.args, error));
    EXPECT_EQ(error, c.message);
  }
}

// The call both switches options.headless on and returns the note to print. The note is empty when
// nothing changed, either because some display or driver is named or because headless was already
// asked for.
TEST(GameOptions, AWindowedRunWithoutADisplaySaysSoAndRunsHeadless) {
  const std::string note =
      "no display found (DISPLAY and WAYLAND_DISPLAY are unset); running headless, as "
      "--headless does";
  struct Case {
    bool headless;  // asked for on the command line
    DisplayEnvironment env;
    bool runsHeadless;
    bool says;
  } cases[] = {
      {false, {nullptr, nullptr, nullptr}, true, true},
      {false, {"", "", ""}, true, true},  // set but empty is unset
      {false, {":0", nullptr, nullptr}, false, false},
      {false, {nullptr, "wayland-0", nullptr}, false, false},
      {false, {nullptr, nullptr, "offscreen"}, false, false},  // the developer's own driver
      {true, {nullptr, nullptr, nullptr}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "headless " << c.headless << ", DISPLAY " << (c.env.x11 ? c.env.x11 : "unset"));
    GameOptions options;
    options.headless = c.headless;
    EXPECT_EQ(HeadlessWithoutDisplay(options, c.env), c.says ? note : "");
    EXPECT_EQ(options.headless, c.runsHeadless);
  }
}

// Only variables with a non-empty value are listed, in the order DISPLAY, WAYLAND_DISPLAY,
// SDL_VIDEODRIVER. In the second case the empty driver is left out; in the last nothing remains,
// so the reason stands alone in the brackets.
TEST(GameOptions, ADisplayThatDoesNotAnswerIsNamedWithTheReasonInTheSameLine) {
  struct Case {
    DisplayEnvironment env;
    const char* says;
  } cases[] = {
      {{":99", nullptr, nullptr},
       "no display found (DISPLAY=:99 gives no window: why); running headless, as --headless "
       "does"},
      {{":1", "wayland-0", ""},
       "no display found (DISPLAY=:1, WAYLAND_DISPLAY=wayland-0 gives no window: why); running "
       "headless, as --headless does"},
      {{nullptr, nullptr, "x11"},
       "no display found (SDL_VIDEODRIVER=x11 gives no window: why); running headless, as "
       "--headless does"},
      {{"", nullptr, nullptr},
       "no display found (why); running headless, as --headless does"},  // none named
  };
  for (const Case& c : cases)
    EXPECT_EQ(HeadlessWithoutAnsweringDisplay(c.env, "why"), c.says);
}

}  // namespace
}  // namespace tf
