// The desktop window, run through SDL's offscreen video driver so no display is needed.
#include <GLES3/gl3.h>  // GL types and constants shared with desktop GL; calls go via pointers
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/SdlWindow.h"

namespace tf {
namespace {

// OpenGL ES has no context profiles, so the GLES3 header does not define these two and they are
// given here.
constexpr GLenum kContextProfileMask = 0x9126;  // GL_CONTEXT_PROFILE_MASK (desktop GL)
constexpr GLint kCoreProfileBit = 0x1;

class SdlWindowTest : public ::testing::Test {
 protected:
  // SDL picks its video driver when video starts, so the variable has to be set before Create. The
  // last argument replaces any value already in the environment.
  static std::unique_ptr<SdlWindow> Open() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowConfig config;
    config.title = "sdl window test";
    config.width = 320;
    config.height = 200;
    config.hidden = true;
    return SdlWindow::Create(config);
  }
  // Skipping in SetUp also skips the test body, so the tests can use window without checking it
  // for null.
  void SetUp() override {
    window = Open();
    if (!window) GTEST_SKIP() << "SDL's offscreen driver gives no GL context here";
  }
  // This asks SDL for the window whose context is current, so it relies on Create having left this
  // window's context current.
  static Uint32 CurrentWindowId() { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }
  // SDL copies the event into its queue and returns 1 when it was added, 0 when it was filtered
  // out. The event waits there until PollEvents takes it.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  template <typename Fn>
  Fn Gl(const char* name) {
    // The cast is unchecked: Fn must be the pointer type that matches the named GL function.
    return reinterpret_cast<Fn>(window->GetProcAddress(name));
  }
  std::unique_ptr<SdlWindow> window;
  InputSystem input;
};

TEST_F(SdlWindowTest, HasAnOpenGL33CoreContextWithTheRequestedSize) {
  EXPECT_FALSE(window->IsHeadless());
  EXPECT_EQ(window->api(), GraphicsApi::OpenGL33Core);
  EXPECT_EQ(window->width(), 320);
  EXPECT_EQ(window->height(), 200);
  EXPECT_EQ(window->windowWidth(), 320);
  EXPECT_FLOAT_EQ(window->dpiScale(), 1.0f);
  EXPECT_GT(window->dpi(), 0.0f);

  auto getString = Gl<PFNGLGETSTRINGPROC>("glGetString");
  auto getIntegerv = Gl<PFNGLGETINTEGERVPROC>("glGetIntegerv");
  ASSERT_TRUE(getString && getIntegerv);
  const char* version = reinterpret_cast<const char*>(getString(GL_VERSION));
  ASSERT_NE(version, nullptr);
  int major = 0, minor = 0;
  // Desktop GL version strings begin with the numbers, while ES ones begin with text, so this
  // parse also tells the two apart. Version 3.3 becomes 33 and 4.6 becomes 46.
  ASSERT_EQ(std::sscanf(version, "%d.%d", &major, &minor), 2) << version;
  EXPECT_GE(major * 10 + minor, 33) << version;
  GLint profile = 0;
  getIntegerv(kContextProfileMask, &profile);
  EXPECT_TRUE(profile & kCoreProfileBit) << version;
}

TEST_F(SdlWindowTest, ClearedScreenReadsBackTheClearColourAfterASwap) {
  ASSERT_TRUE(window->MakeCurrent());
  auto clearColor = Gl<PFNGLCLEARCOLORPROC>("glClearColor");
  auto clear = Gl<PFNGLCLEARPROC>("glClear");
  auto readPixels = Gl<PFNGLREADPIXELSPROC>("glReadPixels");
  auto getError = Gl<PFNGLGETERRORPROC>("glGetError");
  ASSERT_TRUE(clearColor && clear && readPixels && getError);
  clearColor(0.0f, 1.0f, 1.0f, 1.0f);
  clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  std::array<uint8_t, 4> pixel{};
  // GL counts rows from the bottom, so this is the top-right pixel, the last one of a 320 by 200
  // buffer. It is read before the swap because the back buffer's contents are undefined
  // afterwards.
  readPixels(319, 199, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  EXPECT_EQ(pixel, (std::array<uint8_t, 4>{0, 255, 255, 255}));
  EXPECT_EQ(getError(), static_cast<GLenum>(GL_NO_ERROR));
  window->SwapBuffers();
  EXPECT_TRUE(window->SetVsync(false));
  window->SetTitle("renamed");
  EXPECT_STREQ(SDL_GetWindowTitle(SDL_GL_GetCurrentWindow()), "renamed");
}

TEST_F(SdlWindowTest, PointerAndKeyEventsReachTheGame) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 10;
  down.button.y = 20;
  Push(down);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_F1;
  Push(key);

  // One poll takes both events. The key can be asked of the window at once, while the pointer
  // shows in input after its BeginFrame, at y = 199 - 20 = 179.
  EXPECT_TRUE(window->PollEvents(input));
  EXPECT_TRUE(window->KeyPressed(Key::F1));
  input.BeginFrame();
  EXPECT_TRUE(input.pointerPressedThisFrame());
  EXPECT_EQ(input.pointerPosition(), Vec2(10, 179));  // y from the bottom

  // Each poll starts a new frame for keys. No key up was sent, so F1 stays held but is no longer
  // newly pressed.
  EXPECT_TRUE(window->PollEvents(input));
  EXPECT_FALSE(window->KeyPressed(Key::F1));
  EXPECT_TRUE(window->KeyHeld(Key::F1));
}

TEST_F(SdlWindowTest, ResizingReportsTheNewDrawableSize) {
  window->SetWindowSize(400, 240);
  // The new size is picked up while polling, and WasResized speaks only for the latest poll, which
  // is why it is false after the next one.
  EXPECT_TRUE(window->PollEvents(input));
  EXPECT_TRUE(window->WasResized());
  EXPECT_EQ(window->width(), 400);
  EXPECT_EQ(window->height(), 240);
  // Pointer positions follow the new size.
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 0;
  move.motion.y = 0;
  Push(move);
  EXPECT_TRUE(window->PollEvents(input));
  EXPECT_FALSE(window->WasResized());
  input.BeginFrame();
  // The top row is now 240 - 1 = 239; the old height would give 199.
  EXPECT_EQ(input.pointerPosition(), Vec2(0, 239));

  LogCapture log;
  window->SetWindowSize(0, 10);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not valid"));
}

TEST_F(SdlWindowTest, QuittingOrClosingTheWindowEndsTheLoop) {
  for (Uint32 type : {Uint32{SDL_WINDOWEVENT}, Uint32{SDL_QUIT}}) {
    SCOPED_TRACE(type);
    // The old window is destroyed before the new one is made, so the two never exist together.
    window.reset();
    window = Open();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->PollEvents(input));
    SDL_Event e{};
    e.type = type;
    if (type == SDL_WINDOWEVENT) {
      e.window.event = SDL_WINDOWEVENT_CLOSE;
      e.window.windowID = CurrentWindowId();
    }
    Push(e);
    EXPECT_FALSE(window->PollEvents(input));
    // The queue no longer holds the event, so this answer comes from what the window remembers.
    EXPECT_FALSE(window->PollEvents(input));  // and stays closed
  }
}

TEST_F(SdlWindowTest, ClosingAnotherWindowIsNotClosingThisOne) {
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  // Close events carry a window ID, and one that does not match must leave the loop running.
  close.window.windowID = CurrentWindowId() + 100;
  Push(close);
  EXPECT_TRUE(window->PollEvents(input));
}

}  // namespace
}  // namespace tf
