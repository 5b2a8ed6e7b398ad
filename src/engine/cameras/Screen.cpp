#include "engine/cameras/Screen.h"

#include "core/Log.h"

namespace tf {

namespace {
struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  float dpi = Screen::kDefaultDpi;
};
ScreenState& State() {
  static ScreenState state;
  return state;
}
}  // namespace

int Screen::width() {
  return State().width;
}
int Screen::height() {
  return State().height;
}
float Screen::dpi() {
  return State().dpi;
}

void Screen::SetResolution(int width, int height) {
  if (width < 1 || height < 1) {
    Log::Error("Screen size {0}x{1} refused", width, height);
    return;
  }
  State().width = width;
  State().height = height;
}

void Screen::SetDpi(float dpi) {
  if (!(dpi > 0.0f)) {
    Log::Error("Screen dpi {0} refused", dpi);
    return;
  }
  State().dpi = dpi;
}

void Screen::Reset() {
  State() = ScreenState{};
}

}  // namespace tf
