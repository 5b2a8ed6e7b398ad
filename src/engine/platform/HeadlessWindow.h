#pragma once
// HeadlessWindow: an OpenGL ES 3.0 context through EGL with no window and no surface, for
// --headless runs and render tests. Works with no display and no GPU: it asks Mesa for its
// surfaceless platform (llvmpipe renders on the CPU).
//
// The render device draws into a framebuffer object of its own at width() x height(), which is
// the requested size; SwapBuffers does nothing. The context is pinned to GL ES 3.0
// (MESA_GLES_VERSION_OVERRIDE, unless the environment already sets it) so runs see what
// WebGL2 offers, not the 3.2 Mesa would report.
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
  void SwapBuffers() override {}
  bool MakeCurrent() override;
  void* GetProcAddress(const char* name) const override;
  void SetTitle(const std::string&) override {}
  // There is nothing to wait for: always false.
  bool SetVsync(bool) override { return false; }

 private:
  HeadlessWindow(void* display, void* context, int width, int height);

  void* display_;  // EGLDisplay
  void* context_;  // EGLContext
};

}  // namespace tf
