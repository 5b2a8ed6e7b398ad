/*
 * Turns SDL events into the engine's pointer events and key state. Translate sorts events by type:
 * mouse and finger positions are mapped through viewport_ and passed to pointers_ along with out,
 * while keys change the KeyState directly. SetViewport has to follow the window's size, or
 * positions are scaled by the old one. Losing focus or going to the background cancels pointers
 * and releases keys together.
 */
#include "engine/platform/SdlInput.h"

#include <SDL.h>

namespace tf {

namespace {

// The engine's button numbers: 0 left, 1 right, 2 middle, then SDL's extra buttons.
int ButtonIndex(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      // SDL's extra buttons start at 4, so 4 becomes 3 and 5 becomes 4, clear of the three above.
      // A button 0 would give -1, which TranslateMouse drops.
      return sdlButton - 1;
  }
}

bool KeyFor(SDL_Scancode code, Key& key) {
  switch (code) {
    case SDL_SCANCODE_ESCAPE:
      key = Key::Escape;
      return true;
    case SDL_SCANCODE_SPACE:
      key = Key::Space;
      return true;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      key = Key::Enter;
      return true;
    case SDL_SCANCODE_TAB:
      key = Key::Tab;
      return true;
    case SDL_SCANCODE_BACKSPACE:
      key = Key::Backspace;
      return true;
    case SDL_SCANCODE_M:
      key = Key::M;
      return true;
    default:
      break;
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    // Relies on F1 to F12 being consecutive in both enums: SDL_SCANCODE_F5 is 4 past F1 and gives
    // Key::F5.
    key = static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    return true;
  }
  return false;
}

}  // namespace

void SdlInputTranslator::SetViewport(int windowWidth, int windowHeight, int drawableWidth,
                                     int drawableHeight) {
  viewport_.Set(windowWidth, windowHeight, drawableWidth, drawableHeight);
}

Vec2 SdlInputTranslator::WindowToPixels(float x, float y) const {
  return viewport_.WindowToPixels(x, y);
}

Vec2 SdlInputTranslator::TouchToPixels(float x, float y) const {
  return viewport_.NormalisedToPixels(x, y);
}

int SdlInputTranslator::fingersDown() const {
  return pointers_.fingersDown();
}

bool SdlInputTranslator::mouseButtonDown(int button) const {
  return pointers_.mouseButtonDown(button);
}

void SdlInputTranslator::Translate(const SDL_Event& e, std::vector<PointerEvent>& out,
                                   KeyState& keys) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      TranslateMouse(e, out);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      TranslateFinger(e, out);
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key key;
      // KeyFor leaves key unset when it returns false, so unmapped keys must stop here.
      if (!KeyFor(e.key.keysym.scancode, key)) return;
      if (e.type == SDL_KEYUP) {
        keys.Release(key);
      } else if (!e.key.repeat) {
        // Without the repeat test, a key still down after ReleaseAll would count as newly pressed
        // on its next repeat.
        keys.Press(key);
      }
      return;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        CancelAll(out);
        keys.ReleaseAll();
      }
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      CancelAll(out);
      keys.ReleaseAll();
      return;
    default:
      return;
  }
}

void SdlInputTranslator::TranslateMouse(const SDL_Event& e, std::vector<PointerEvent>& out) {
  if (e.type == SDL_MOUSEMOTION) {
    // SDL can synthesise mouse events from touches. The finger events already report those, so
    // taking both would make two pointers of one touch.
    if (e.motion.which == SDL_TOUCH_MOUSEID) return;
    pointers_.MouseMove(
        WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), out);
    return;
  }
  if (e.button.which == SDL_TOUCH_MOUSEID) return;
  const int button = ButtonIndex(e.button.button);
  // PointerTracker keeps held buttons as bits of a 32-bit mask, which has room for 0 to 31.
  if (button < 0 || button >= 32) return;
  pointers_.MouseButton(
      button, e.type == SDL_MOUSEBUTTONDOWN,
      WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), out);
}

void SdlInputTranslator::TranslateFinger(const SDL_Event& e, std::vector<PointerEvent>& out) {
  const SDL_TouchFingerEvent& t = e.tfinger;
  // The reverse case: touches that SDL synthesised from the mouse.
  if (t.touchId == SDL_MOUSE_TOUCHID) return;
  using F = PointerTracker::FingerKind;
  const F kind = e.type == SDL_FINGERDOWN ? F::Down : e.type == SDL_FINGERUP ? F::Up : F::Move;
  pointers_.Finger(kind, {t.touchId, t.fingerId}, TouchToPixels(t.x, t.y), out);
}

void SdlInputTranslator::CancelAll(std::vector<PointerEvent>& out) {
  pointers_.CancelAll(out);
}

}  // namespace tf
