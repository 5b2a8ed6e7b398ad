#pragma once
// SdlWindow: the desktop window. Resizable and high-DPI aware (it draws at the display's full
// pixel density), with an OpenGL 3.3 core context (24-bit depth, 8-bit stencil) and vsync when
// the driver allows it. Mouse, touch and keys come through SdlInputTranslator.
//
// SDL's offscreen video driver (SDL_VIDEODRIVER=offscreen) runs it with no display.
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/platform/SdlInput.h"

struct SDL_Window;

namespace tf {

class SdlWindow final : public PlatformWindow {
 public:
  // Null, with the reason logged, when SDL, the window or the context cannot be made. With
  // noDisplay given, a failure that means no display answers (SDL's video does not start, no
  // window can be made, or SDL settles on its offscreen or dummy driver without
  // SDL_VIDEODRIVER naming one) is not logged: its reason goes to *noDisplay instead.
  static std::unique_ptr<SdlWindow> Create(const WindowConfig& config,
                                           std::string* noDisplay = nullptr);
  ~SdlWindow() override;

  bool IsHeadless() const override { return false; }
  bool PollEvents(InputSystem& input) override;
  void SwapBuffers() override;
  bool MakeCurrent() override;
  void* GetProcAddress(const char* name) const override;
  void SetTitle(const std::string& title) override;
  bool SetVsync(bool on) override;

  // Asks for a new window size in screen coordinates; the new drawable size shows after the
  // next PollEvents (with WasResized).
  void SetWindowSize(int width, int height);
  // Window size in screen coordinates (smaller than width() x height() on high-DPI displays).
  int windowWidth() const { return windowWidth_; }
  int windowHeight() const { return windowHeight_; }

 private:
  SdlWindow(SDL_Window* window, void* context);
  // Reads the window and drawable sizes; sets resized_ when the drawable size changed.
  void RefreshSize();

  SDL_Window* window_;
  void* context_;
  uint32_t windowId_;
  int windowWidth_ = 0, windowHeight_ = 0;
  SdlInputTranslator translator_;
  std::vector<PointerEvent> events_;  // reused each poll
};

}  // namespace tf
