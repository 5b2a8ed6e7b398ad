#include "ui/StarsManager.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "engine/audio/Audio.h"
#include "engine/data/TypeBuilder.h"
#include "engine/time/Time.h"
#include "ui/StarControl.h"

namespace tf {

namespace {

// How fast the light bobs while a star fills: a little over one and a quarter turns per fill.
constexpr float kLightBob = 7.98f;
// The light sweeps round the stars at this many radians per second of game time.
constexpr float kSweepSpeed = 3.0f;

}  // namespace

void StarsManager::Describe(TypeBuilder<StarsManager>& b) {
  b.Field("lightDist", &StarsManager::lightDist)
      .Field("raysPow", &StarsManager::raysPow)
      .Field("stars", &StarsManager::stars)
      // The fill walks every star of the row.
      .CheckWhole([](const StarsManager& m, LoadContext& ctx, const std::string& p) {
        if (m.stars.empty()) return ctx.Fail(JsonChild(p, "stars"), "the row has no star");
        for (size_t i = 0; i < m.stars.size(); ++i) {
          if (!m.stars[i])
            return ctx.Fail(JsonChild(JsonChild(p, "stars"), i), "the star is not set");
        }
        return true;
      });
}

int StarsManager::Shown(int count) const {
  return std::clamp(count, 0, static_cast<int>(stars.size()));
}

void StarsManager::ShowStars(int count) {
  if (count <= 0) return;  // no stars to fill, and no step between them
  if (count > static_cast<int>(stars.size())) {
    Log::Error("StarsManager: \"{0}\" has {1} stars, {2} to show", name(),
               static_cast<int>(stars.size()), count);
  }
  StartRoutine(Fill(count));
  StartRoutine(SweepLight(count));
}

Routine StarsManager::Fill(int count) {
  time = 0.0f;
  quantity = count;
  step = 1.0f / static_cast<float>(quantity);
  isTimeOver = [this] {
    time += Time::deltaTime();
    return time < 1.0f + step * static_cast<float>(quantity);
  };
  const int shown = Shown(count);

  // Each star fills during the second that starts `step` after the one before it; its light
  // bobs in and out as it fills.
  float previous = 0.0f;  // the fill's time in the frame before, for the chime of a full star
  while (isTimeOver()) {
    float before = 0.0f;
    for (int i = 0; i < shown; ++i) {
      const float v = std::clamp(time - before, 0.0f, 1.0f);
      if (v >= 1.0f && previous - before < 1.0f) Audio::Cue("win.star");
      before += step;
      if (StarControl* s = stars[i].get()) {
        s->SetCompletness(v);
        s->SetLightDist(lightDist * std::sin(kLightBob * v) * 0.5f - 0.5f);
      }
    }
    previous = time;
    co_await WaitNextFrame();
  }

  // Then each star's rays, twice as fast: full, down to nothing at the star's midpoint, and
  // back to full.
  time = 0.0f;
  while (isTimeOver()) {
    float before = 0.0f;
    for (int i = 0; i < shown; ++i) {
      const float v = std::clamp(2.0f * time - before, 0.0f, 1.0f);
      before += step;
      const float w = 2.0f * v - 1.0f;
      if (StarControl* s = stars[i].get()) s->SetRayPow(raysPow * w * w);
    }
    co_await WaitNextFrame();
  }

  for (int i = 0; i < shown; ++i) {
    if (StarControl* s = stars[i].get()) s->SetLightDist(lightDist);
  }
}

Routine StarsManager::SweepLight(int count) {
  const int shown = Shown(count);
  while (isActiveAndEnabled()) {
    co_await WaitNextFrame();
    const float angle = kSweepSpeed * Time::time();
    for (int i = 0; i < shown; ++i) {
      if (StarControl* s = stars[i].get()) s->SetLightDir(angle);
    }
  }
}

}  // namespace tf
