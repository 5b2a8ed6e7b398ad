#include "engine/audio/Haptics.h"

#include <algorithm>

#include "engine/loop/Engine.h"
#include "engine/scene/Context.h"
#include "engine/scene/ServiceStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace tf {

void NullHapticsDevice::Vibrate(std::string_view event, int milliseconds) {
  if (total_ < kKept) {
    Buzz& b = kept_[total_];
    const size_t n = std::min(event.size(), kEventChars);
    std::copy_n(event.data(), n, b.event.data());
    b.event[n] = '\0';
    b.milliseconds = milliseconds;
  }
  ++total_;
}

int NullHapticsDevice::count(std::string_view event) const {
  int n = 0;
  for (size_t i = 0; i < kept(); ++i)
    if (kept_[i].name() == event) ++n;
  return n;
}

#ifdef __EMSCRIPTEN__
namespace {
// Browsers without the Vibration API (desktop Safari, Firefox) leave navigator.vibrate out; one
// that refuses (no user gesture yet) returns false, which is fine for a buzz. The body is
// written without === and !==, which the preprocessor would split.
EM_JS(void, tf_vibrate, (int milliseconds), {
  try {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
  } catch (e) {
  }
});

class WebHapticsDevice final : public HapticsDevice {
 public:
  void Vibrate(std::string_view, int milliseconds) override { tf_vibrate(milliseconds); }
};
}  // namespace

std::unique_ptr<HapticsDevice> MakePlatformHapticsDevice() {
  return std::make_unique<WebHapticsDevice>();
}
#else
std::unique_ptr<HapticsDevice> MakePlatformHapticsDevice() {
  return std::make_unique<NullHapticsDevice>();
}
#endif

HapticsSystem& HapticsSystem::Of(Engine& engine) {
  return engine.services().Get<HapticsSystem>();
}

HapticsSystem* HapticsSystem::Current() {
  ServiceStore* engine = CurrentContext().engine;
  return engine ? engine->Find<HapticsSystem>() : nullptr;
}

void HapticsSystem::Buzz(std::string_view event, int milliseconds) {
  if (!on_ || milliseconds <= 0 || !device_) return;
  device_->Vibrate(event, milliseconds);
}

}  // namespace tf
