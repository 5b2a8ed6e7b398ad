// The game in a window with real OpenAL (OpenAL Soft, whose output the environment chooses):
// a device that opens says so in one line and the game plays its frames; one that cannot open
// is one warning line and the game plays on, silent, to the end of its frames. The window is
// SDL's offscreen one, so no display is needed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildRun.h"

namespace tf {
namespace {

std::vector<std::string> SoundLines(const ChildResult& r) {
  std::vector<std::string> lines;
  for (const std::string* text : {&r.out, &r.err}) {
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);)
      if (line.find("Sound: ") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

TEST(SoundDevice, TheWindowSaysWhereItsSoundGoesOrThatItPlaysOnSilently) {
  struct Case {
    const char* drivers;  // ALSOFT_DRIVERS: which OpenAL Soft backends the run may use
    const char* line;
  };
  const Case cases[] = {
      // OpenAL Soft's own "null" backend mixes on its thread and plays to nowhere.
      {"null", "[info] Sound: playing through OpenAL Soft"},
      {"no-such-driver",
       "[warning] Sound: no audio device could be opened; the game plays on silently"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drivers);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("ALSOFT_DRIVERS", c.drivers, 1);
    const ChildResult r =
        RunChild(TF_GAME_BINARY, {"--frames", "90", "--autoplay", "--size", "320x180"});
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("ALSOFT_DRIVERS");
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(SoundLines(r), (std::vector<std::string>{c.line})) << r.out << r.err;
    EXPECT_NE(r.out.find("Ran 90 frames"), std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace tf
