#include "engine/platform/WebInput.h"

#include <algorithm>

namespace tf {

namespace {

using Kind = PointerEvent::Kind;
using Source = PointerEvent::Source;

// The engine numbers buttons 0 left, 1 right, 2 middle; the DOM says 0 left, 1 middle, 2 right.
int EngineButton(int domButton) {
  switch (domButton) {
    case 1:
      return 2;
    case 2:
      return 1;
    default:
      return domButton;
  }
}

}  // namespace

void WebInputTranslator::SetViewport(double cssWidth, double cssHeight, int bufferWidth,
                                     int bufferHeight) {
  cssWidth_ = std::max(cssWidth, 1.0);
  cssHeight_ = std::max(cssHeight, 1.0);
  bufferWidth_ = std::max(bufferWidth, 1);
  bufferHeight_ = std::max(bufferHeight, 1);
}

Vec2 WebInputTranslator::CssToPixels(double x, double y) const {
  const double sx = bufferWidth_ / cssWidth_;
  const double sy = bufferHeight_ / cssHeight_;
  return {static_cast<float>(x * sx), static_cast<float>((bufferHeight_ - 1) - y * sy)};
}

bool WebInputTranslator::KeyForCode(std::string_view code, Key& key) {
  struct Named {
    std::string_view code;
    Key key;
  };
  static constexpr Named kNamed[] = {{"Escape", Key::Escape}, {"Space", Key::Space},
                                     {"Enter", Key::Enter},   {"NumpadEnter", Key::Enter},
                                     {"Tab", Key::Tab},       {"Backspace", Key::Backspace}};
  for (const Named& n : kNamed) {
    if (n.code != code) continue;
    key = n.key;
    return true;
  }
  // F1 to F12.
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return false;
  int n = 0;
  for (char c : code.substr(1)) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 12 || code[1] == '0') return false;
  key = static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
  return true;
}

Vec2 WebInputTranslator::PixelsToCss(Vec2 pixels) const {
  const double sx = cssWidth_ / bufferWidth_;
  const double sy = cssHeight_ / bufferHeight_;
  return {static_cast<float>(pixels.x * sx),
          static_cast<float>(((bufferHeight_ - 1) - static_cast<double>(pixels.y)) * sy)};
}

int WebInputTranslator::fingersDown() const {
  return static_cast<int>(
      std::count_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.down; }));
}

bool WebInputTranslator::mouseButtonDown(int button) const {
  return button >= 0 && button < 32 && (mouseButtons_ & (1u << button)) != 0;
}

int WebInputTranslator::FindFinger(long identifier) const {
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i].down && fingers_[i].identifier == identifier) return static_cast<int>(i);
  return -1;
}

bool WebInputTranslator::MouseIsEmulated(double time) const {
  if (fingersDown() > 0) return true;
  return touched_ && time - lastTouch_ < kEmulatedMouseWindow;
}

void WebInputTranslator::Touch(TouchKind kind, long identifier, double x, double y, double time,
                               std::vector<PointerEvent>& out) {
  touched_ = true;
  lastTouch_ = time;
  const Vec2 position = CssToPixels(x, y);
  int slot = FindFinger(identifier);
  if (kind == TouchKind::Start) {
    if (slot >= 0) return;
    auto free =
        std::find_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.down; });
    if (free == fingers_.end()) free = fingers_.insert(fingers_.end(), Finger{});
    *free = Finger{true, identifier, position};
    slot = static_cast<int>(free - fingers_.begin());
    out.push_back({Kind::Down, Source::Touch, slot, position});
    return;
  }
  if (slot < 0) return;
  Finger& f = fingers_[static_cast<size_t>(slot)];
  f.position = position;
  switch (kind) {
    case TouchKind::Move:
      out.push_back({Kind::Move, Source::Touch, slot, position});
      return;
    case TouchKind::End:
      f.down = false;
      out.push_back({Kind::Up, Source::Touch, slot, position});
      return;
    case TouchKind::Cancel:
      f.down = false;
      out.push_back({Kind::Cancel, Source::Touch, slot, position});
      return;
    case TouchKind::Start:
      return;
  }
}

void WebInputTranslator::Mouse(MouseKind kind, int button, double x, double y, double time,
                               std::vector<PointerEvent>& out) {
  if (MouseIsEmulated(time)) return;
  mousePosition_ = CssToPixels(x, y);
  if (kind == MouseKind::Move) {
    out.push_back({Kind::Move, Source::Mouse, 0, mousePosition_});
    return;
  }
  const int engineButton = EngineButton(button);
  if (engineButton < 0 || engineButton >= 32) return;
  const unsigned bit = 1u << engineButton;
  const bool down = kind == MouseKind::Down;
  if (down == ((mouseButtons_ & bit) != 0)) return;  // no change: a repeat or a stray release
  mouseButtons_ = down ? (mouseButtons_ | bit) : (mouseButtons_ & ~bit);
  out.push_back({down ? Kind::Down : Kind::Up, Source::Mouse, engineButton, mousePosition_});
}

void WebInputTranslator::CancelAll(std::vector<PointerEvent>& out) {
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
