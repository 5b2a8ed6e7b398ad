// The offscreen GL context of headless runs: no display, no GPU, GL ES 3.0 like WebGL2.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/HeadlessWindow.h"

namespace tf {
namespace {

// A colour and depth-stencil framebuffer of the window's size, as the render device makes.
class Framebuffer {
 public:
  // Leaves the new framebuffer bound, so the clears and reads that follow act on it without naming
  // it.
  Framebuffer(int width, int height) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(2, rbo_.data());
    glBindRenderbuffer(GL_RENDERBUFFER, rbo_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, rbo_[1]);
    // One renderbuffer holds both depth and stencil, which is why it goes to the combined
    // attachment point below.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rbo_[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              rbo_[1]);
    glViewport(0, 0, width, height);
  }
  // Needs the context that made these objects to be current. Tests declare the Framebuffer after
  // its window, so it is destroyed first.
  ~Framebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(2, rbo_.data());
  }
  bool complete() const {
    // Asks about whichever framebuffer is bound, which is this one as long as nothing else was
    // bound since construction.
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }

 private:
  GLuint fbo_ = 0;
  std::array<GLuint, 2> rbo_{};
};

std::array<uint8_t, 4> ClearAndRead(float r, float g, float b, float a, int x, int y) {
  glClearColor(r, g, b, a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // Starts at zero, so a read that fails leaves alpha 0 and cannot match an expected colour here,
  // as each has a non-zero alpha.
  std::array<uint8_t, 4> pixel{};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  return pixel;
}

// Callers check the result before use, because a refused size gives a null pointer.
std::unique_ptr<HeadlessWindow> Open(int width, int height) {
  WindowConfig config;
  config.headless = true;
  config.width = width;
  config.height = height;
  return HeadlessWindow::Create(config);
}

TEST(HeadlessWindow, IsAnOpenGLES30ContextOfTheRequestedSize) {
  auto window = Open(96, 54);
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->IsHeadless());
  EXPECT_EQ(window->api(), GraphicsApi::OpenGLES30);
  EXPECT_EQ(window->width(), 96);
  EXPECT_EQ(window->height(), 54);
  EXPECT_EQ(window->dpiScale(), 1.0f);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  ASSERT_NE(version, nullptr);
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix
  // and accepts whatever text the driver adds after it.
  EXPECT_EQ(std::string(version).rfind("OpenGL ES 3.0", 0), 0u) << version;
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  EXPECT_EQ(major, 3);
  EXPECT_EQ(minor, 0);
}

TEST(HeadlessWindow, ClearedFramebufferReadsBackTheClearColour) {
  auto window = Open(64, 32);
  ASSERT_TRUE(window);
  Framebuffer fb(window->width(), window->height());
  ASSERT_TRUE(fb.complete());
  struct Case {
    float r, g, b, a;
    std::array<uint8_t, 4> expected;
  };
  // Channels are stored as value * 255, rounded: 0.5 becomes 128 and 0.2 becomes 51.
  const Case cases[] = {
      {1, 0, 0, 1, {255, 0, 0, 255}},
      {0, 1, 0, 1, {0, 255, 0, 255}},
      {0, 0, 1, 0.5f, {0, 0, 255, 128}},
      {0.2f, 0.4f, 0.6f, 1, {51, 102, 153, 255}},
  };
  for (const Case& c : cases) {
    // The top-right corner too: the framebuffer really has the requested size.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{63, 31}, std::pair{32, 16}}) {
      EXPECT_EQ(ClearAndRead(c.r, c.g, c.b, c.a, x, y), c.expected)
          << "clear " << c.r << "," << c.g << "," << c.b << " at " << x << "," << y;
    }
  }
  // GL keeps an error until it is asked for, so this one check covers the calls of the whole loop.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(HeadlessWindow, GetProcAddressGivesWorkingFunctions) {
  auto window = Open(16, 16);
  ASSERT_TRUE(window);
  Framebuffer fb(16, 16);
  ASSERT_TRUE(fb.complete());
  // The calls below go through these pointers instead of the linked functions, so the pixel read
  // back shows that the looked-up addresses work.
  auto clearColor = reinterpret_cast<PFNGLCLEARCOLORPROC>(window->GetProcAddress("glClearColor"));
  auto clear = reinterpret_cast<PFNGLCLEARPROC>(window->GetProcAddress("glClear"));
  auto readPixels = reinterpret_cast<PFNGLREADPIXELSPROC>(window->GetProcAddress("glReadPixels"));
  ASSERT_TRUE(clearColor && clear && readPixels);
  clearColor(1.0f, 1.0f, 0.0f, 1.0f);
  clear(GL_COLOR_BUFFER_BIT);
  std::array<uint8_t, 4> pixel{};
  readPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  EXPECT_EQ(pixel, (std::array<uint8_t, 4>{255, 255, 0, 255}));
  EXPECT_EQ(window->GetProcAddress(nullptr), nullptr);
}

TEST(HeadlessWindow, ClosingOneWindowLeavesAnotherWorking) {
  auto first = Open(8, 8);
  ASSERT_TRUE(first);
  {
    auto second = Open(8, 8);
    ASSERT_TRUE(second);
  }
  // Opening and closing the second window may have changed which context is current, so the first
  // is made current again before any GL call.
  ASSERT_TRUE(first->MakeCurrent());
  {
    // The inner block deletes these GL objects while the first window still exists.
    Framebuffer fb(8, 8);
    ASSERT_TRUE(fb.complete());
    EXPECT_EQ(ClearAndRead(0, 0, 1, 1, 4, 4), (std::array<uint8_t, 4>{0, 0, 255, 255}));
  }
  // And a fresh one after all are gone.
  first.reset();
  // No MakeCurrent follows, so the test also relies on a newly opened window having its context
  // current.
  auto third = Open(8, 8);
  ASSERT_TRUE(third);
  Framebuffer fb(8, 8);
  ASSERT_TRUE(fb.complete());
  EXPECT_EQ(ClearAndRead(1, 0, 1, 1, 4, 4), (std::array<uint8_t, 4>{255, 0, 255, 255}));
}

// A frame's work is done when the present returns: nothing is left queued in the driver for
// later (a long headless run would otherwise keep every frame's commands until exit).
TEST(HeadlessWindow, PresentFinishesEverythingDrawnBefore) {
  auto window = Open(640, 360);
  ASSERT_TRUE(window);
  Framebuffer fb(640, 360);
  ASSERT_TRUE(fb.complete());
  for (int i = 0; i < 20; ++i) {
    glClearColor(i / 20.0f, 0.5f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The fence is only inserted, never flushed by the test: the present has to do that.
  GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  ASSERT_NE(fence, nullptr);
  // The present has to complete the queued clears and the fence behind them, as no glFlush,
  // glFinish or client wait is called here.
  window->SwapBuffers();
  GLint status = 0;
  // This only queries the state and does not wait, so a fence still pending would be reported as
  // unsignalled and fail the test.
  glGetSynciv(fence, GL_SYNC_STATUS, 1, nullptr, &status);
  EXPECT_EQ(status, GL_SIGNALED);
  glDeleteSync(fence);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(HeadlessWindow, RefusesSizesBelowOnePixel) {
  for (auto [w, h] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-5, 5}}) {
    // A new capture for each size, so a message logged for an earlier one cannot satisfy the
    // check.
    LogCapture log;
    EXPECT_FALSE(Open(w, h)) << w << "x" << h;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not valid")) << w << "x" << h;
  }
}

TEST(HeadlessWindow, RunsUntilCloseIsRequestedAndKeepsScriptedKeysForAFrame) {
  auto window = Open(8, 8);
  ASSERT_TRUE(window);
  InputSystem input;
  EXPECT_TRUE(window->PollEvents(input));
  window->keys().Press(Key::F1);
  EXPECT_TRUE(window->KeyPressed(Key::F1));
  // The poll moves on to the next frame: F1 stops counting as pressed but stays held, since
  // nothing released it.
  EXPECT_TRUE(window->PollEvents(input));
  EXPECT_FALSE(window->KeyPressed(Key::F1));
  EXPECT_TRUE(window->KeyHeld(Key::F1));
  window->SwapBuffers();  // nothing drawn: the present has nothing to wait for
  window->RequestClose();
  EXPECT_FALSE(window->PollEvents(input));
  // Neither the scripted key nor the close request may leave an event queued in the input system.
  EXPECT_EQ(input.pendingEvents(), 0u);
}

}  // namespace
}  // namespace tf
