#pragma once
// PlatformWindow: where the game draws and where its input comes from. Three backends:
//   SdlWindow (SdlWindow.h)           a desktop window with an OpenGL 3.3 core context
//   HeadlessWindow (HeadlessWindow.h) an EGL OpenGL ES 3.0 context with no surface, for
//                                     --headless runs and render tests (no display, no GPU)
//   WebWindow (web/WebWindow.h)       the web page's canvas with a WebGL2 context; the web
//                                     build has only this one, and the browser runs its frames
//
// The app's loop:
//   auto window = OpenPlatformWindow({.width = w, .height = h, .headless = opts.headless});
//   if (!window) return 1;                      // the reason is in the log
//   Screen::SetResolution(window->width(), window->height());
//   while (window->PollEvents(InputSystem::Of(engine))) {
//     if (window->WasResized()) Screen::SetResolution(window->width(), window->height());
//     if (window->KeyPressed(Key::F1)) overlay = !overlay;
//     engine.StepRealTime(pacer.BeginFrame());   // or engine.Step() when headless
//     window->SwapBuffers();
//   }
//
// The render device loads GL functions through GetProcAddress while the window's context is
// current, and picks its shader version line from api().
#include <functional>
#include <memory>
#include <string>

#include "engine/input/Fwd.h"
#include "engine/platform/Keys.h"

namespace tf {

enum class GraphicsApi {
  OpenGL33Core,  // desktop: shaders start "#version 330 core"
  OpenGLES30,    // EGL offscreen and WebGL2: shaders start "#version 300 es"
};

struct WindowConfig {
  std::string title = "Toyforge";
  // The window's size in screen coordinates; headless runs draw exactly this many pixels.
  int width = 1280;
  int height = 720;
  bool headless = false;
  bool vsync = true;
  // SDL window only: created hidden (tests).
  bool hidden = false;
  // SDL window only: when set, a windowed run that finds no display to open its window on
  // (SDL's video does not start, no window can be made, or SDL settles on its offscreen or
  // dummy driver without SDL_VIDEODRIVER naming one) calls this with the reason and gets a
  // HeadlessWindow instead.
  std::function<void(const std::string& reason)> onNoDisplay;
};

class PlatformWindow {
 public:
  virtual ~PlatformWindow() = default;
  PlatformWindow(const PlatformWindow&) = delete;
  PlatformWindow& operator=(const PlatformWindow&) = delete;

  // Size of the drawable area in pixels (on a high-DPI display larger than the window's size
  // in screen coordinates).
  int width() const { return width_; }
  int height() const { return height_; }
  // Drawable pixels per screen coordinate (1 on ordinary displays, 2 on most high-DPI ones).
  float dpiScale() const { return dpiScale_; }
  // Pixel density for Screen::SetDpi: the display's, else 96 x dpiScale.
  float dpi() const { return dpi_; }
  // The safe area's insets from each edge in drawable pixels (notches, rounded corners, system
  // bars); 0 where the platform reports none. For Screen::SetSafeInsets.
  float safeLeft() const { return safe_[0]; }
  float safeTop() const { return safe_[1]; }
  float safeRight() const { return safe_[2]; }
  float safeBottom() const { return safe_[3]; }
  GraphicsApi api() const { return api_; }
  virtual bool IsHeadless() const = 0;

  // Feeds this frame's pointer events into input and updates keys and size. False once the
  // user has closed the window (or RequestClose was called); the app then stops.
  virtual bool PollEvents(InputSystem& input) = 0;
  // Shows the frame just drawn; headless (nothing to show) it waits until the frame is done.
  virtual void SwapBuffers() = 0;
  // Makes this window's GL context current on the calling thread; false if that failed.
  virtual bool MakeCurrent() = 0;
  // A GL or GL ES function of this window's context, or null.
  virtual void* GetProcAddress(const char* name) const = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // Waits for the display's refresh on each swap; false when the driver refused (the app
  // then paces frames itself, see FramePacer).
  virtual bool SetVsync(bool on) = 0;

  // True when the last PollEvents saw the drawable size change.
  bool WasResized() const { return resized_; }
  // Keys pressed, held and released as of the last PollEvents.
  bool KeyPressed(Key key) const { return keys_.Pressed(key); }
  bool KeyHeld(Key key) const { return keys_.Held(key); }
  const KeyState& keys() const { return keys_; }
  // Scripts and tests press keys here, after PollEvents (which starts a new frame of key
  // state, clearing the presses of the last one).
  KeyState& keys() { return keys_; }
  // The next PollEvents returns false.
  void RequestClose() { closeRequested_ = true; }

 protected:
  explicit PlatformWindow(GraphicsApi api) : api_(api) {}

  int width_ = 0, height_ = 0;
  float dpiScale_ = 1.0f;
  float dpi_ = 96.0f;
  float safe_[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // left, top, right, bottom
  GraphicsApi api_;
  bool resized_ = false;
  bool closeRequested_ = false;
  KeyState keys_;
};

// An SdlWindow, or a HeadlessWindow when config.headless or when config.onNoDisplay was called
// (in the web build always the WebWindow); null (with the reason logged) when the backend could
// not start.
std::unique_ptr<PlatformWindow> OpenPlatformWindow(const WindowConfig& config);

}  // namespace tf
