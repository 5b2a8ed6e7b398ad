#pragma once
// WebWindow: the game's canvas in a web page (Emscripten, <emscripten/html5.h>). A WebGL2
// context (OpenGL ES 3.0 shaders, the same sources as the desktop), touch and mouse events
// through WebInputTranslator, and a drawing buffer kept at the canvas's CSS size times the
// device pixel ratio: PollEvents checks that every frame, so rotating a phone or resizing the
// page re-lays out the game and pointer positions keep matching what is drawn.
//
// The browser runs the frames (the page's animation-frame loop); SwapBuffers has nothing to do,
// since the browser shows the drawing buffer once the frame's callback returns.
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/platform/WebInput.h"

namespace tf {

class WebWindow final : public PlatformWindow {
 public:
  // The page's canvas element, as a CSS selector.
  static constexpr const char* kCanvas = "#canvas";

  // Null, with the reason logged, when the page has no canvas or no WebGL2.
  static std::unique_ptr<WebWindow> Create(const WindowConfig& config);
  ~WebWindow() override;

  bool IsHeadless() const override { return false; }
  bool PollEvents(InputSystem& input) override;
  void SwapBuffers() override {}
  bool MakeCurrent() override;
  void* GetProcAddress(const char* name) const override;
  void SetTitle(const std::string& title) override;
  // The animation-frame loop always waits for the display.
  bool SetVsync(bool) override { return true; }

  // Called from the page's event callbacks.
  void OnTouch(WebInputTranslator::TouchKind kind, long identifier, double x, double y);
  void OnMouse(WebInputTranslator::MouseKind kind, int button, double x, double y);
  void OnFocusLost();
  void OnKey(const char* code, bool down, bool repeat);

  // A pixel position (origin bottom-left) as CSS pixels from the canvas's top-left corner.
  Vec2 PixelsToCss(Vec2 pixels) const { return translator_.PixelsToCss(pixels); }

 private:
  explicit WebWindow(int context);
  // Matches the drawing buffer to the canvas's CSS size x device pixel ratio; sets resized_
  // when it changed.
  void RefreshSize();
  void SetCallbacks(bool listen);

  int context_;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  double cssWidth_ = 0, cssHeight_ = 0;
  WebInputTranslator translator_;
  std::vector<PointerEvent> events_;  // gathered between frames
  // Keys gathered between frames, applied after the next frame's key state begins (Key::Count:
  // let go of every key).
  struct KeyEvent {
    Key key;
    bool down;
  };
  std::vector<KeyEvent> keyEvents_;
};

}  // namespace tf
