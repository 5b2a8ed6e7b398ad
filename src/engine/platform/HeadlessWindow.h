#pragma once
// HeadlessWindow: an OpenGL ES 3.0 context through EGL with no window and no surface, for
// --headless runs and render tests. Works with no display and no GPU: it asks Mesa for its
// surfaceless platform (llvmpipe renders on the CPU).
//
// The render device draws into a framebuffer object of its own at width() x height(), which is
// the requested size. There is nothing to show, but SwapBuffers still ends the frame: it waits
// until the driver has carried out every command issued so far (glFinish). Without that Mesa
// keeps queuing frame after frame (memory grows by the frame, and the queue is rendered at
// exit), and a screenshot taken after the present would not be the frame just drawn. The context is
// pinned to GL ES 3.0 (MESA_GLES_VERSION_OVERRIDE, unless the environment already sets it) so runs
// see what WebGL2 offers, not the 3.2 Mesa would report.
#include <memory>

#include "engine/platform/PlatformWindow.h"

namespace tf {

class HeadlessWindow final : public PlatformWindow {
 public:
  // Null, with the reason logged, when EGL or the context cannot be made. The context is
  // current on return.
  static std::unique_ptr<HeadlessWindow> Create(const WindowConfig& config);
  ~HeadlessWindow() override;

  bool IsHeadless() const override { return true; }
  // No events arrive: starts a new frame of key state and reports whether close was requested.
  bool PollEvents(InputSystem& input) override;
  // Finishes the frame: returns once everything drawn so far is in the framebuffer.
  void SwapBuffers() override;
  bool MakeCurrent() override;
  void* GetProcAddress(const char* name) const override;
  void SetTitle(const std::string&) override {}
  // There is nothing to wait for: always false.
  bool SetVsync(bool) override { return false; }

 private:
  using FinishFn = void (*)();
  HeadlessWindow(void* display, void* context, FinishFn finish, int width, int height);

  void* display_;    // EGLDisplay
  void* context_;    // EGLContext
  FinishFn finish_;  // glFinish of the context
};

}  // namespace tf
