#include "engine/platform/SdlWindow.h"

#include <SDL.h>

#include "core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Sanitizers.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TF_HAS_ASAN_FEATURE 1
#endif
#endif

namespace tf {

namespace {

constexpr unsigned kGlVersion = 0x1F02;   // GL_VERSION
constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER
using GetStringFn = const unsigned char* (*)(unsigned);

// glGetString needs a current context, so this is called only once Create has made one. A failed
// lookup or a null string gives "unknown", which keeps the log line usable.
const char* GlString(unsigned name) {
  auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* s = getString ? getString(name) : nullptr;
  return s ? reinterpret_cast<const char*>(s) : "unknown";
}

// SDL reads these values while it creates the window and the context, so they must be set before
// SDL_CreateWindow. The reset drops whatever was set earlier.
void SetContextAttributes() {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  // macOS only gives core contexts that drop the deprecated functions.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// Under the address sanitizer, SDL unloading its GL driver when the last window closes leaves a
// leak report from inside the driver; sanitizer runs keep video and the driver loaded.
void KeepDriverLoadedUnderSanitizer() {
  static bool kept = false;
  if (!kAddressSanitizer || kept) return;
  // SDL counts its inits, and this extra one has no matching quit, so the count stays above zero
  // after the last window closes. When it fails, kept stays false and the next window tries again.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  SDL_GL_LoadLibrary(nullptr);
  kept = true;
}

// Whether the run names its SDL video driver itself (SDL_VIDEODRIVER).
bool NamedVideoDriver() {
  const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return named && *named;
}

// SDL's video drivers that open no window anyone sees.
bool ShowsNothing(const char* driver) {
  return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(TF_HAS_ASAN_FEATURE)
// The leak checker's own list of reports to leave out: when SDL's X11 driver cannot reach the
// display it is pointed at, libdbus keeps an allocation it never frees (no code of ours is on
// its stack). Sanitizer runs of a game whose display does not answer stay clean.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
#endif

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowConfig& config, std::string* noDisplay) {
  if (config.width < 1 || config.height < 1) {
    Log::Error("Window size {0}x{1} is not valid", config.width, config.height);
    return nullptr;
  }
  // The translator drops SDL's touches made from the mouse; not making them saves the work.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (noDisplay) {
      *noDisplay = Format("SDL video did not start: {0}", SDL_GetError());
    } else {
      Log::Error("Window: SDL video did not start: {0}", SDL_GetError());
    }
    return nullptr;
  }
  // With no display answering, SDL goes on to drivers that show nothing.
  if (noDisplay && !NamedVideoDriver() && ShowsNothing(SDL_GetCurrentVideoDriver())) {
    *noDisplay = Format("SDL found only its {0} video driver", SDL_GetCurrentVideoDriver());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  KeepDriverLoadedUnderSanitizer();
  SetContextAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
  if (!window) {
    if (noDisplay) {
      *noDisplay = Format("cannot create a {0}x{1} window on {2}: {3}", config.width, config.height,
                          SDL_GetCurrentVideoDriver(), SDL_GetError());
    } else {
      Log::Error("Window: cannot create a {0}x{1} window: {2}", config.width, config.height,
                 SDL_GetError());
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    Log::Error("Window: no OpenGL 3.3 core context: {0}", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<SdlWindow> result(new SdlWindow(window, context));
  result->SetVsync(config.vsync);
  Log::Info("Window {0}x{1} pixels (scale {2}) on {3}: OpenGL {4}, {5}", result->width(),
            result->height(), result->dpiScale(), SDL_GetCurrentVideoDriver(), GlString(kGlVersion),
            GlString(kGlRenderer));
  return result;
}

SdlWindow::SdlWindow(SDL_Window* window, void* context)
    : PlatformWindow(GraphicsApi::OpenGL33Core),
      window_(window),
      context_(context),
      windowId_(SDL_GetWindowID(window)) {
  RefreshSize();
  // The first read may differ from the members' starting values, and that must not be reported as
  // a resize.
  resized_ = false;
}

SdlWindow::~SdlWindow() {
  // Unbinds the context only if it is this window's own, so another window's context stays
  // current.
  if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::RefreshSize() {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  if (dw < 1 || dh < 1) {  // minimised: keep the last size
    dw = width_;
    dh = height_;
  }
  if (dw != width_ || dh != height_) resized_ = true;
  windowWidth_ = ww;
  windowHeight_ = wh;
  width_ = dw;
  height_ = dh;
  // A window 1280 wide with a drawable 2560 wide has scale 2. A width of 0 would divide by zero,
  // so it gives 1.
  dpiScale_ = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
  float ddpi = 0.0f;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) {
    dpi_ = ddpi;
  } else {
    // Without a density from the display, 96 dots per inch at scale 1 is assumed, so scale 2 gives
    // 192.
    dpi_ = 96.0f * dpiScale_;
  }
  translator_.SetViewport(ww, wh, width_, height_);
}

bool SdlWindow::PollEvents(InputSystem& input) {
  // What describes a single frame is reset before the queue is read, so resized_ tells of this
  // poll alone.
  resized_ = false;
  keys_.BeginFrame();
  events_.clear();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      closeRequested_ = true;
    } else if (e.type == SDL_WINDOWEVENT) {
      // The continue also skips the translator, so another window losing focus cancels nothing
      // here.
      if (e.window.windowID != windowId_) continue;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closeRequested_ = true;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          // Run at once, not after the loop, so that pointer events later in the queue are
          // converted with the new size. A change of display counts too, as it can change the
          // density.
          RefreshSize();
          break;
        default:
          break;
      }
    }
    translator_.Translate(e, events_, keys_);
  }
  for (const PointerEvent& pe : events_)
    input.Feed(pe);
  return !closeRequested_;
}

void SdlWindow::SwapBuffers() {
  SDL_GL_SwapWindow(window_);
}

bool SdlWindow::MakeCurrent() {
  if (SDL_GL_MakeCurrent(window_, context_) == 0) return true;
  Log::Error("Window: cannot make the GL context current: {0}", SDL_GetError());
  return false;
}

void* SdlWindow::GetProcAddress(const char* name) const {
  return name ? SDL_GL_GetProcAddress(name) : nullptr;
}

void SdlWindow::SetWindowSize(int width, int height) {
  if (width < 1 || height < 1) {
    Log::Error("Window size {0}x{1} is not valid", width, height);
    return;
  }
  // The stored sizes stay as they are until the size event reaches RefreshSize.
  SDL_SetWindowSize(window_, width, height);
}

void SdlWindow::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(window_, title.c_str());
}

// The swap interval applies to the current context, so this window's must be current. True means
// the driver accepted the request.
bool SdlWindow::SetVsync(bool on) {
  if (!on) return SDL_GL_SetSwapInterval(0) == 0;
  if (SDL_GL_SetSwapInterval(1) == 0) return true;
  Log::Warning("Window: vsync is not available ({0}); frames are paced by the app", SDL_GetError());
  // Swaps must not wait when the caller has been told that vsync is off.
  SDL_GL_SetSwapInterval(0);
  return false;
}

}  // namespace tf
