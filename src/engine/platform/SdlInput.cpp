#include "engine/platform/SdlInput.h"

#include <SDL.h>

#include <algorithm>

namespace tf {

namespace {

using Kind = PointerEvent::Kind;
using Source = PointerEvent::Source;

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
    default:
      break;
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    key = static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    return true;
  }
  return false;
}

}  // namespace

void SdlInputTranslator::SetViewport(int windowWidth, int windowHeight, int drawableWidth,
                                     int drawableHeight) {
  windowWidth_ = std::max(windowWidth, 1);
  windowHeight_ = std::max(windowHeight, 1);
  drawableWidth_ = std::max(drawableWidth, 1);
  drawableHeight_ = std::max(drawableHeight, 1);
}

Vec2 SdlInputTranslator::WindowToPixels(float x, float y) const {
  const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
  return {x * sx, static_cast<float>(drawableHeight_ - 1) - y * sy};
}

Vec2 SdlInputTranslator::TouchToPixels(float x, float y) const {
  x = std::clamp(x, 0.0f, 1.0f);
  y = std::clamp(y, 0.0f, 1.0f);
  const float right = static_cast<float>(drawableWidth_ - 1);
  const float top = static_cast<float>(drawableHeight_ - 1);
  return {x * right, (1.0f - y) * top};
}

int SdlInputTranslator::fingersDown() const {
  return static_cast<int>(
      std::count_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.down; }));
}

bool SdlInputTranslator::mouseButtonDown(int button) const {
  return button >= 0 && button < 32 && (mouseButtons_ & (1u << button)) != 0;
}

int SdlInputTranslator::FindFinger(int64_t touchId, int64_t fingerId) const {
  for (size_t i = 0; i < fingers_.size(); ++i) {
    const Finger& f = fingers_[i];
    if (f.down && f.touchId == touchId && f.fingerId == fingerId) return static_cast<int>(i);
  }
  return -1;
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
      if (!KeyFor(e.key.keysym.scancode, key)) return;
      if (e.type == SDL_KEYUP) {
        keys.Release(key);
      } else if (!e.key.repeat) {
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
    if (e.motion.which == SDL_TOUCH_MOUSEID) return;
    mousePosition_ = WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
    out.push_back({Kind::Move, Source::Mouse, 0, mousePosition_});
    return;
  }
  if (e.button.which == SDL_TOUCH_MOUSEID) return;
  const int button = ButtonIndex(e.button.button);
  if (button < 0 || button >= 32) return;
  const uint32_t bit = 1u << button;
  mousePosition_ = WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  if (down == ((mouseButtons_ & bit) != 0)) return;  // no change: a repeat or a stray release
  mouseButtons_ = down ? (mouseButtons_ | bit) : (mouseButtons_ & ~bit);
  out.push_back({down ? Kind::Down : Kind::Up, Source::Mouse, button, mousePosition_});
}

void SdlInputTranslator::TranslateFinger(const SDL_Event& e, std::vector<PointerEvent>& out) {
  const SDL_TouchFingerEvent& t = e.tfinger;
  if (t.touchId == SDL_MOUSE_TOUCHID) return;
  const Vec2 position = TouchToPixels(t.x, t.y);
  int slot = FindFinger(t.touchId, t.fingerId);
  if (e.type == SDL_FINGERDOWN) {
    if (slot >= 0) return;
    auto free =
        std::find_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.down; });
    if (free == fingers_.end()) free = fingers_.insert(fingers_.end(), Finger{});
    *free = Finger{true, t.touchId, t.fingerId, position};
    slot = static_cast<int>(free - fingers_.begin());
    out.push_back({Kind::Down, Source::Touch, slot, position});
    return;
  }
  if (slot < 0) return;
  Finger& f = fingers_[static_cast<size_t>(slot)];
  f.position = position;
  if (e.type == SDL_FINGERUP) {
    f.down = false;
    out.push_back({Kind::Up, Source::Touch, slot, position});
  } else {
    out.push_back({Kind::Move, Source::Touch, slot, position});
  }
}

void SdlInputTranslator::CancelAll(std::vector<PointerEvent>& out) {
  for (int button = 0; button < 32; ++button) {
    if (!mouseButtonDown(button)) continue;
    out.push_back({Kind::Cancel, Source::Mouse, button, mousePosition_});
  }
  mouseButtons_ = 0;
  for (size_t i = 0; i < fingers_.size(); ++i) {
    Finger& f = fingers_[i];
    if (!f.down) continue;
    f.down = false;
    out.push_back({Kind::Cancel, Source::Touch, static_cast<int>(i), f.position});
  }
}

}  // namespace tf
