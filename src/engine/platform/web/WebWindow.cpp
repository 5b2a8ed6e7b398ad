/*
 * Runs the game on a page's canvas: it makes the WebGL2 context, keeps the drawing buffer matched
 * to the page and gathers input. The browser's callbacks arrive between frames and leave their
 * results in two queues, translated pointer events in events_ and keys in keyEvents_. PollEvents
 * empties both once a frame: keys first, then the size check, then the pointer events. The
 * callbacks hold a plain pointer to the window, so they are registered at the end of construction
 * and removed at the start of destruction.
 */
#include "engine/platform/web/WebWindow.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "engine/input/InputSystem.h"

namespace tf {

namespace {

using TouchKind = WebInputTranslator::TouchKind;
using MouseKind = WebInputTranslator::MouseKind;

constexpr unsigned kGlVersion = 0x1F02;   // GL_VERSION
constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER
using GetStringFn = const unsigned char* (*)(unsigned);

// Needs a current context. The fallback text keeps a null pointer out of the log call.
const char* GlString(unsigned name) {
  auto getString = reinterpret_cast<GetStringFn>(emscripten_webgl_get_proc_address("glGetString"));
  const unsigned char* s = getString ? getString(name) : nullptr;
  return s ? reinterpret_cast<const char*>(s) : "unknown";
}

EM_BOOL OnTouchEvent(int type, const EmscriptenTouchEvent* e, void* user) {
  // user is the pointer SetCallbacks registered.
  auto* window = static_cast<WebWindow*>(user);
  TouchKind kind = TouchKind::Move;
  switch (type) {
    case EMSCRIPTEN_EVENT_TOUCHSTART:
      kind = TouchKind::Start;
      break;
    case EMSCRIPTEN_EVENT_TOUCHEND:
      kind = TouchKind::End;
      break;
    case EMSCRIPTEN_EVENT_TOUCHCANCEL:
      kind = TouchKind::Cancel;
      break;
    default:
      break;
  }
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that did not cause this event. Without the skip, a second finger
    // going down would send another Start for the first.
    if (!t.isChanged) continue;
    // targetX and targetY are measured from the canvas's corner, as the translator expects, not
    // from the page's.
    window->OnTouch(kind, t.identifier, static_cast<double>(t.targetX),
                    static_cast<double>(t.targetY));
  }
  return EM_TRUE;  // handled: the page neither scrolls nor zooms
}

EM_BOOL OnMouseEvent(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* window = static_cast<WebWindow*>(user);
  MouseKind kind = MouseKind::Move;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) kind = MouseKind::Down;
  if (type == EMSCRIPTEN_EVENT_MOUSEUP) kind = MouseKind::Up;
  window->OnMouse(kind, e->button, static_cast<double>(e->targetX),
                  static_cast<double>(e->targetY));
  return EM_TRUE;
}

EM_BOOL OnKeyEvent(int type, const EmscriptenKeyboardEvent* e, void* user) {
  static_cast<WebWindow*>(user)->OnKey(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat);
  return EM_FALSE;  // the browser's own keys (reload, developer tools) keep working
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
  static_cast<WebWindow*>(user)->OnFocusLost();
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  // The event comes for both directions; on becoming visible again there is nothing to cancel.
  if (e->hidden) static_cast<WebWindow*>(user)->OnFocusLost();
  return EM_FALSE;
}

}  // namespace

// The config goes unused: the page's layout decides the canvas's size.
std::unique_ptr<WebWindow> WebWindow::Create(const WindowConfig&) {
  double cssWidth = 0, cssHeight = 0;
  // Asked only to find out whether the canvas exists; the constructor reads the size again for
  // itself.
  if (emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight) !=
      EMSCRIPTEN_RESULT_SUCCESS) {
    Log::Error("Window: the page has no canvas {0}", kCanvas);
    return nullptr;
  }
  EmscriptenWebGLContextAttributes attrs;
  // Fills every field with its default, so it has to come before the assignments below.
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  // An opaque canvas: alpha values left by drawing cannot let the page show through.
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_TRUE;
  // The page's picture is anti-aliased by the GL device: it draws the scene multisampled into a
  // target of its own and resolves it onto the canvas (the interface, drawn at full resolution
  // after it, needs none). A multisampled canvas would cost the interface's pixels four samples
  // too (a frame measured half as dear again in Chromium) and could take no resolve.
  attrs.antialias = EM_FALSE;
  // Screenshots of the page read the canvas after the frame has been shown.
  attrs.preserveDrawingBuffer = EM_TRUE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
  // Handles are positive; zero and negative values are failures, and the value is logged as the
  // reason.
  if (context <= 0) {
    Log::Error("Window: this browser gives no WebGL2 context ({0})", static_cast<int>(context));
    return nullptr;
  }
  if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    Log::Error("Window: cannot make the WebGL2 context current");
    // No WebWindow owns the context yet, so it is destroyed here.
    emscripten_webgl_destroy_context(context);
    return nullptr;
  }
  // From here the window owns the context and its destructor destroys it. The constructor is
  // private, which rules out std::make_unique.
  std::unique_ptr<WebWindow> result(new WebWindow(static_cast<int>(context)));
  Log::Info("Window {0}x{1} pixels (scale {2}) on the page's canvas: {3}, {4}", result->width(),
            result->height(), result->dpiScale(), GlString(kGlVersion), GlString(kGlRenderer));
  return result;
}

WebWindow::WebWindow(int context) : PlatformWindow(GraphicsApi::OpenGLES30), context_(context) {
  RefreshSize();
  // The first size is the starting point, not a change to report.
  resized_ = false;
  // Last, so that a callback finds the viewport already set.
  SetCallbacks(true);
}

WebWindow::~WebWindow() {
  // Before anything is torn down, so no event can reach a window that is going away.
  SetCallbacks(false);
  emscripten_webgl_destroy_context(context_);
}

// listen false takes every callback off again.
void WebWindow::SetCallbacks(bool listen) {
  void* self = listen ? this : nullptr;
  // Registering a null callback removes the earlier one. The lambda is generic because the
  // callbacks differ in type.
  auto pick = [listen](auto callback) { return listen ? callback : nullptr; };
  emscripten_set_touchstart_callback(kCanvas, self, EM_TRUE, pick(OnTouchEvent));
  emscripten_set_touchmove_callback(kCanvas, self, EM_TRUE, pick(OnTouchEvent));
  emscripten_set_touchend_callback(kCanvas, self, EM_TRUE, pick(OnTouchEvent));
  emscripten_set_touchcancel_callback(kCanvas, self, EM_TRUE, pick(OnTouchEvent));
  emscripten_set_mousedown_callback(kCanvas, self, EM_TRUE, pick(OnMouseEvent));
  emscripten_set_mousemove_callback(kCanvas, self, EM_TRUE, pick(OnMouseEvent));
  emscripten_set_mouseup_callback(kCanvas, self, EM_TRUE, pick(OnMouseEvent));
  // Keys are heard on the browser window, so the canvas itself need not have the focus.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, pick(OnKeyEvent));
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, pick(OnKeyEvent));
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, pick(OnBlur));
  emscripten_set_visibilitychange_callback(self, EM_FALSE, pick(OnVisibility));
}

void WebWindow::RefreshSize() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  // Rounded to the nearest pixel: 333 CSS pixels at a ratio of 1.5 are 499.5, which gives 500.
  const int w = static_cast<int>(std::lround(cssWidth * ratio));
  const int h = static_cast<int>(std::lround(cssHeight * ratio));
  // Returning here also leaves the CSS size, scale, insets and viewport as they were, so no zero
  // size reaches the translator.
  if (w < 1 || h < 1) return;  // hidden or collapsed: keep the last size
  // Setting a canvas's size clears it even when the numbers are the same, so it is done only on a
  // change.
  if (w != width_ || h != height_) {
    emscripten_set_canvas_element_size(kCanvas, w, h);
    width_ = w;
    height_ = h;
    resized_ = true;
  }
  // Updated even when the buffer stays the same: 400 CSS pixels at ratio 2 and 800 at ratio 1 both
  // make 800 pixels, but pointer positions scale differently.
  cssWidth_ = cssWidth;
  cssHeight_ = cssHeight;
  dpiScale_ = static_cast<float>(ratio);
  dpi_ = 96.0f * dpiScale_;
  // The page measures env(safe-area-inset-*) in CSS pixels (index.html, toyforgeSafeArea).
  const double insets[4] = {
      EM_ASM_DOUBLE({ return window.toyforgeSafeArea ? window.toyforgeSafeArea()[0] : 0; }),
      EM_ASM_DOUBLE({ return window.toyforgeSafeArea ? window.toyforgeSafeArea()[1] : 0; }),
      EM_ASM_DOUBLE({ return window.toyforgeSafeArea ? window.toyforgeSafeArea()[2] : 0; }),
      EM_ASM_DOUBLE({ return window.toyforgeSafeArea ? window.toyforgeSafeArea()[3] : 0; })};
  // Insets become drawing-buffer pixels: 47 CSS pixels at ratio 3 are 141. Negative ones count as
  // 0, as does a page without the function.
  for (int i = 0; i < 4; ++i)
    safe_[i] = static_cast<float>(std::max(0.0, insets[i]) * ratio);
  translator_.SetViewport(cssWidth_, cssHeight_, width_, height_);
}

bool WebWindow::PollEvents(InputSystem& input) {
  resized_ = false;
  // Must come before the queued keys are applied, so that their presses belong to this frame.
  keys_.BeginFrame();
  for (const KeyEvent& k : keyEvents_) {
    // Replayed in order of arrival, so a key pressed after the focus was lost stays down.
    if (k.key == Key::Count) {
      keys_.ReleaseAll();
    } else if (k.down) {
      keys_.Press(k.key);
    } else {
      keys_.Release(k.key);
    }
  }
  keyEvents_.clear();
  RefreshSize();
  if (resized_) {
    Log::Info("Window resized to {0}x{1} pixels ({2}x{3} CSS pixels, scale {4})", width_, height_,
              cssWidth_, cssHeight_, dpiScale_);
  }
  // These were converted to pixels as they arrived, with the viewport of that moment.
  for (const PointerEvent& e : events_)
    input.Feed(e);
  events_.clear();
  return !closeRequested_;
}

void WebWindow::OnTouch(TouchKind kind, long identifier, double x, double y) {
  // OnMouse reads the same clock, in milliseconds, which the translator's comparison of touch and
  // mouse times depends on.
  translator_.Touch(kind, identifier, x, y, emscripten_get_now(), events_);
}

void WebWindow::OnMouse(MouseKind kind, int button, double x, double y) {
  translator_.Mouse(kind, button, x, y, emscripten_get_now(), events_);
}

void WebWindow::OnKey(const char* code, bool down, bool repeat) {
  Key key;
  if (!WebInputTranslator::KeyForCode(code, key)) return;
  // A held key sends keydown again and again; only the first counts as a press. Releases always
  // pass.
  if (down && repeat) return;
  keyEvents_.push_back({key, down});
}

void WebWindow::OnFocusLost() {
  // The cancels wait in events_ like other pointer events and reach the game at the next
  // PollEvents.
  translator_.CancelAll(events_);
  keyEvents_.push_back({Key::Count, false});  // lets go of every key
}

bool WebWindow::MakeCurrent() {
  if (emscripten_webgl_make_context_current(context_) == EMSCRIPTEN_RESULT_SUCCESS) return true;
  Log::Error("Window: cannot make the WebGL2 context current");
  return false;
}

void* WebWindow::GetProcAddress(const char* name) const {
  return name ? emscripten_webgl_get_proc_address(name) : nullptr;
}

void WebWindow::SetTitle(const std::string& title) {
  emscripten_set_window_title(title.c_str());
}

// The web build's way to open a window without naming WebWindow; a null from Create is passed on
// to the caller.
std::unique_ptr<PlatformWindow> OpenPlatformWindow(const WindowConfig& config) {
  return WebWindow::Create(config);
}

}  // namespace tf
