/*
 * Maps the browser's touches, mouse events and key codes onto the engine's own. Positions pass
 * through viewport_, and presses, moves and releases through pointers_, which is handed the
 * caller's vector to append to. Touch records when it was called and Mouse consults that record
 * before doing anything else, so the order of calls decides which mouse events get through.
 * SetViewport must follow a change of canvas size before the next event, since positions are
 * converted with the size last set. KeyForCode uses none of this state.
 */
#include "engine/platform/WebInput.h"

namespace tf {

namespace {

// The engine numbers buttons 0 left, 1 right, 2 middle; the DOM says 0 left, 1 middle, 2 right.
int EngineButton(int domButton) {
  switch (domButton) {
    case 1:
      return 2;
    case 2:
      return 1;
    default:
      // Left is 0 in both numberings, and further buttons keep their DOM number.
      return domButton;
  }
}

}  // namespace

void WebInputTranslator::SetViewport(double cssWidth, double cssHeight, int bufferWidth,
                                     int bufferHeight) {
  viewport_.Set(cssWidth, cssHeight, bufferWidth, bufferHeight);
}

Vec2 WebInputTranslator::CssToPixels(double x, double y) const {
  return viewport_.WindowToPixels(x, y);
}

Vec2 WebInputTranslator::PixelsToCss(Vec2 pixels) const {
  return viewport_.PixelsToWindow(pixels);
}

// key is written only when the result is true, so callers must not read it after false.
bool WebInputTranslator::KeyForCode(std::string_view code, Key& key) {
  struct Named {
    std::string_view code;
    Key key;
  };
  static constexpr Named kNamed[] = {{"Escape", Key::Escape}, {"Space", Key::Space},
                                     {"Enter", Key::Enter},   {"NumpadEnter", Key::Enter},
                                     {"Tab", Key::Tab},       {"Backspace", Key::Backspace},
                                     {"KeyM", Key::M}};
  for (const Named& n : kNamed) {
    if (n.code != code) continue;
    key = n.key;
    return true;
  }
  // F1 to F12.
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return false;
  // At most two digits get here. "F12" gives n = 1 * 10 + 2 = 12.
  int n = 0;
  for (char c : code.substr(1)) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  // Turns away "F0", "F13" and a leading zero such as "F05".
  if (n < 1 || n > 12 || code[1] == '0') return false;
  // Relies on F1 to F12 being consecutive in Key: "F12" is F1 + 11.
  key = static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
  return true;
}

int WebInputTranslator::fingersDown() const {
  return pointers_.fingersDown();
}

bool WebInputTranslator::mouseButtonDown(int button) const {
  return pointers_.mouseButtonDown(button);
}

bool WebInputTranslator::MouseIsEmulated(double time) const {
  if (fingersDown() > 0) return true;
  // touched_ is needed because lastTouch_ starts at 0: on a clock that also starts near 0, real
  // mouse events of the first second would be dropped. With a last touch at 5000, a mouse event at
  // 5999 is dropped and one at 6000 passes.
  return touched_ && time - lastTouch_ < kEmulatedMouseWindow;
}

void WebInputTranslator::Touch(TouchKind kind, long identifier, double x, double y, double time,
                               std::vector<PointerEvent>& out) {
  // Every kind of touch restarts the window, so after a tap it runs from the finger's release.
  touched_ = true;
  lastTouch_ = time;
  using F = PointerTracker::FingerKind;
  const F finger = kind == TouchKind::Start  ? F::Down
                   : kind == TouchKind::Move ? F::Move
                   : kind == TouchKind::End  ? F::Up
                                             : F::Cancel;
  pointers_.Finger(finger, {identifier, 0}, CssToPixels(x, y), out);
}

void WebInputTranslator::Mouse(MouseKind kind, int button, double x, double y, double time,
                               std::vector<PointerEvent>& out) {
  if (MouseIsEmulated(time)) return;
  const Vec2 position = CssToPixels(x, y);
  if (kind == MouseKind::Move) {
    pointers_.MouseMove(position, out);
    return;
  }
  pointers_.MouseButton(EngineButton(button), kind == MouseKind::Down, position, out);
}

void WebInputTranslator::CancelAll(std::vector<PointerEvent>& out) {
  pointers_.CancelAll(out);
}

}  // namespace tf
