// A windowed run whose display does not answer runs headless, as a run with no display at all
// does: it says so on one line naming the display and SDL's reason, and plays its frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "app/game/GameRunner.h"
#include "engine/platform/PlatformWindow.h"
#include "support/GameStatics.h"

namespace tf {
namespace {

// Sets (or, with null, unsets) an environment variable while it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class DisplayFallbackTest : public ::testing::Test {
 protected:
  DisplayFallbackTest() {
    RegisterAllComponents();
    ResetGameStatics();
  }
  ~DisplayFallbackTest() override { ResetGameStatics(); }
};

TEST_F(DisplayFallbackTest, AnX11DisplayThatDoesNotAnswerRunsHeadlessAndSaysSo) {
  // No X server listens on display 987; SDL is held to its X11 driver, so it cannot go on to
  // another one.
  const ScopedEnv display("DISPLAY", ":987");
  const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  const ScopedEnv driver("SDL_VIDEODRIVER", "x11");
  GameOptions options;  // a windowed run of the game's own scene
  options.width = 320;
  options.height = 180;
  options.frames = 3;
  GameRunner runner(options);
  std::vector<std::string> notes;
  runner.SetNoteSink([&](const std::string& note) { notes.push_back(note); });
  ASSERT_TRUE(runner.Start());
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].rfind("no display found (DISPLAY=:987, SDL_VIDEODRIVER=x11 gives no "
                           "window: SDL video did not start: ",
                           0),
            0u)
      << notes[0];
  EXPECT_TRUE(notes[0].ends_with("); running headless, as --headless does")) << notes[0];
  ASSERT_NE(runner.window(), nullptr);
  EXPECT_TRUE(runner.window()->IsHeadless());
  EXPECT_EQ(runner.window()->width(), 320);
  EXPECT_EQ(runner.Run(), 0);
  EXPECT_EQ(runner.framesPresented(), 3u);
}

}  // namespace
}  // namespace tf
