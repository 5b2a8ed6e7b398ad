/*
 * Keeps one screen record per scene and lets static calls reach it through the current context.
 * Getters go through Read(), which falls back to constant defaults, while setters check their
 * arguments, then ask RunningState() for a record to write and log an error when there is none.
 * Insets are stored as given and fitted to the size only when read, so shrinking the screen and
 * enlarging it again brings them back whole.
 */
#include "engine/cameras/Screen.h"

#include "core/Log.h"
#include "engine/scene/Context.h"
#include "engine/scene/Scene.h"

namespace tf {

namespace {
// One scene's screen, kept in its services.
struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  float dpi = Screen::kDefaultDpi;
  ScreenInsets insets;
};

const ScreenState kDefaults;

ScreenState* RunningState() {
  Scene* s = CurrentContext().scene;
  return s ? &s->services().Get<ScreenState>() : nullptr;
}

const ScreenState& Read() {
  const ScreenState* state = RunningState();
  return state ? *state : kDefaults;
}
}  // namespace

int Screen::width() {
  return Read().width;
}
int Screen::height() {
  return Read().height;
}
float Screen::dpi() {
  return Read().dpi;
}
ScreenInsets Screen::safeInsets() {
  const ScreenState& s = Read();
  // A screen made smaller than its insets keeps at least one pixel between them.
  ScreenInsets in = s.insets;
  // Shrinks two opposite insets in proportion. For 150 and 50 on a size of 101, room is 100 and k
  // is 0.5, giving 75 and 25 with one pixel left; at size 1 both become 0.
  const auto fit = [](float& a, float& b, int size) {
    const float room = static_cast<float>(size) - 1.0f;
    if (a + b > room) {
      const float k = room > 0.0f ? room / (a + b) : 0.0f;
      a *= k;
      b *= k;
    }
  };
  fit(in.left, in.right, s.width);
  fit(in.bottom, in.top, s.height);
  return in;
}

void Screen::SetResolution(int width, int height) {
  if (width < 1 || height < 1) {
    Log::Error("Screen size {0}x{1} refused", width, height);
    return;
  }
  ScreenState* state = RunningState();
  if (!state) {
    Log::Error("Screen size {0}x{1} refused: no scene is running", width, height);
    return;
  }
  state->width = width;
  state->height = height;
}

void Screen::SetDpi(float dpi) {
  // The negated test also refuses NaN, which dpi <= 0 would let through.
  if (!(dpi > 0.0f)) {
    Log::Error("Screen dpi {0} refused", dpi);
    return;
  }
  ScreenState* state = RunningState();
  if (!state) {
    Log::Error("Screen dpi {0} refused: no scene is running", dpi);
    return;
  }
  state->dpi = dpi;
}

void Screen::SetSafeInsets(ScreenInsets insets) {
  const bool negative =
      insets.left < 0.0f || insets.top < 0.0f || insets.right < 0.0f || insets.bottom < 0.0f;
  const ScreenState& now = Read();
  // Insets that exactly fill the current size count as no room: 640 + 640 on a width of 1280 is
  // refused.
  const bool noRoom = insets.left + insets.right >= static_cast<float>(now.width) ||
                      insets.top + insets.bottom >= static_cast<float>(now.height);
  if (negative || noRoom) {
    Log::Error("Screen safe insets {0},{1},{2},{3} refused", insets.left, insets.top, insets.right,
               insets.bottom);
    return;
  }
  ScreenState* state = RunningState();
  if (!state) {
    Log::Error("Screen safe insets refused: no scene is running");
    return;
  }
  state->insets = insets;
}

}  // namespace tf
