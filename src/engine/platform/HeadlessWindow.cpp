/*
 * Brings up EGL step by step in Create and hands the finished context to a HeadlessWindow, whose
 * destructor takes it down again. Windows alive at the same time share a display, so a counter
 * goes up once eglInitialize succeeds and ReleaseDisplay brings it down, either from a failed step
 * or from the destructor. A context is destroyed before its share of the display is released.
 */
#include "engine/platform/HeadlessWindow.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>
#include <string_view>

#include "core/Log.h"
#include "engine/platform/Sanitizers.h"

namespace tf {

namespace {

// Contexts alive on the shared display: Mesa hands every caller the same display, and
// terminating it would pull it from under the others.
int liveContexts = 0;

const char* EglErrorName(EGLint error) {
  switch (error) {
    case EGL_SUCCESS:
      return "EGL_SUCCESS";
    case EGL_NOT_INITIALIZED:
      return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ACCESS:
      return "EGL_BAD_ACCESS";
    case EGL_BAD_ALLOC:
      return "EGL_BAD_ALLOC";
    case EGL_BAD_ATTRIBUTE:
      return "EGL_BAD_ATTRIBUTE";
    case EGL_BAD_CONFIG:
      return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT:
      return "EGL_BAD_CONTEXT";
    case EGL_BAD_DISPLAY:
      return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH:
      return "EGL_BAD_MATCH";
    case EGL_BAD_PARAMETER:
      return "EGL_BAD_PARAMETER";
    case EGL_BAD_SURFACE:
      return "EGL_BAD_SURFACE";
    default:
      return "unknown EGL error";
  }
}

// Compares whole space-separated names, so "EGL_KHR_image" is not found in a list holding just
// "EGL_KHR_image_base". A null list, which eglQueryString returns on failure, counts as having no
// extensions.
bool HasExtension(const char* list, std::string_view name) {
  if (!list) return false;
  std::string_view rest(list);
  while (!rest.empty()) {
    const size_t end = rest.find(' ');
    if (rest.substr(0, end) == name) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

EGLDisplay SurfacelessDisplay() {
  // EGL_NO_DISPLAY asks for the client extensions, which can be read before any display exists.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
      EGLDisplay display =
          getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      if (display != EGL_NO_DISPLAY) return display;
    }
  }
  Log::Warning("Offscreen GL: Mesa's surfaceless platform is missing; trying the default display");
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

void ReleaseDisplay(EGLDisplay display) {
  // Each call must match one increment in Create. With two windows alive, the first release goes
  // from 2 to 1 and returns; the second reaches 0 and goes on to the shutdown.
  if (--liveContexts > 0) return;
  // Under the address sanitizer the display stays up: terminating it leaves a leak report
  // from inside the driver.
  if (!kAddressSanitizer) eglTerminate(display);
  eglReleaseThread();
}

using GetStringFn = const unsigned char* (*)(unsigned);
constexpr unsigned kGlVersion = 0x1F02;   // GL_VERSION
constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// Needs a current context, so Create calls it only after eglMakeCurrent.
const char* GlString(unsigned name) {
  auto getString = reinterpret_cast<GetStringFn>(eglGetProcAddress("glGetString"));
  const unsigned char* s = getString ? getString(name) : nullptr;
  return s ? reinterpret_cast<const char*>(s) : "unknown";
}

}  // namespace

std::unique_ptr<HeadlessWindow> HeadlessWindow::Create(const WindowConfig& config) {
  // Checked before EGL is touched, so there is nothing to release yet.
  if (config.width < 1 || config.height < 1) {
    Log::Error("Offscreen GL: size {0}x{1} is not valid", config.width, config.height);
    return nullptr;
  }
  // Read by Mesa when the display starts; an explicit setting in the environment wins.
  setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);

  EGLDisplay display = SurfacelessDisplay();
  if (display == EGL_NO_DISPLAY) {
    Log::Error("Offscreen GL: no EGL display: {0}", EglErrorName(eglGetError()));
    return nullptr;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) {
    Log::Error("Offscreen GL: EGL did not start: {0}", EglErrorName(eglGetError()));
    return nullptr;
  }
  ++liveContexts;  // from here on every failure goes through ReleaseDisplay
  auto fail = [display](const char* what) {
    Log::Error("Offscreen GL: {0}: {1}", what, EglErrorName(eglGetError()));
    ReleaseDisplay(display);
    return nullptr;
  };
  // The eglMakeCurrent calls below pass EGL_NO_SURFACE, which depends on this extension.
  if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
    return fail("the display cannot make a context current without a surface");
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("no OpenGL ES");

  // EGL_SURFACE_TYPE is spelled out because its default, EGL_WINDOW_BIT, would ask for
  // configurations that can draw to windows. No pbuffer is created.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_ES3_BIT,
                                     EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_ALPHA_SIZE,
                                     8,
                                     EGL_NONE};
  EGLConfig eglConfig = nullptr;
  EGLint configCount = 0;
  // eglChooseConfig can succeed with zero matches, so the count is tested as well.
  if (!eglChooseConfig(display, configAttributes, &eglConfig, 1, &configCount) || configCount < 1)
    return fail("no OpenGL ES 3 configuration");

  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                      EGL_NONE};
  EGLContext context = eglCreateContext(display, eglConfig, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) return fail("no OpenGL ES 3.0 context");
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    // fail gives back only the display, so the context has to be destroyed here.
    eglDestroyContext(display, context);
    return fail("cannot make the context current");
  }
  auto finish = reinterpret_cast<FinishFn>(eglGetProcAddress("glFinish"));
  if (!finish) {
    // Unbound first, because EGL puts off destroying a context while it is still current.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    return fail("the context has no glFinish");
  }
  // From here the window owns the context and its share of the display count. Plain new is used
  // since the constructor is private and std::make_unique could not reach it.
  std::unique_ptr<HeadlessWindow> window(
      new HeadlessWindow(display, context, finish, config.width, config.height));
  Log::Info("Offscreen GL {0}x{1} (EGL {2}.{3}): {4}, {5}", config.width, config.height, major,
            minor, GlString(kGlVersion), GlString(kGlRenderer));
  return window;
}

HeadlessWindow::HeadlessWindow(void* display, void* context, FinishFn finish, int width, int height)
    : PlatformWindow(GraphicsApi::OpenGLES30),
      display_(display),
      context_(context),
      finish_(finish) {
  // Base class members, so they cannot go in the initializer list. Nothing here changes them
  // later.
  width_ = width;
  height_ = height;
}

HeadlessWindow::~HeadlessWindow() {
  // Unbinds only its own context: if another window's context is current, that one stays bound.
  if (eglGetCurrentContext() == context_)
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
  ReleaseDisplay(display_);
}

// Clears the last frame's presses, so a key pressed through keys() after this call reads as
// pressed until the next one. Held keys stay held.
bool HeadlessWindow::PollEvents(InputSystem&) {
  resized_ = false;
  keys_.BeginFrame();
  return !closeRequested_;
}

void HeadlessWindow::SwapBuffers() {
  // A fence wait would do the same; glFinish says it in one call.
  finish_();
}

// Needed when several windows exist, since each Create leaves its own context current on the
// calling thread.
bool HeadlessWindow::MakeCurrent() {
  if (eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) return true;
  Log::Error("Offscreen GL: cannot make the context current: {0}", EglErrorName(eglGetError()));
  return false;
}

// A non-null result does not prove support: EGL may return a pointer for a function the context
// lacks.
void* HeadlessWindow::GetProcAddress(const char* name) const {
  if (!name) return nullptr;
  return reinterpret_cast<void*>(eglGetProcAddress(name));
}

}  // namespace tf
