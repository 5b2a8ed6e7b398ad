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

}  // namespace tf
