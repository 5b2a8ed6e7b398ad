/*
 * Plays a clip by advancing a clock each frame and writing sampled values to transforms. Play
 * resets the clock, has Bind resolve the curves into bindings, and applies the first pose through
 * Sample; Update then moves the clock and samples again as the wrap mode asks. Play and Stop both
 * change playId_, which Sample and Update compare to notice that a pose change interrupted them.
 */
#include "engine/animation/Animator.h"

#include <cmath>

#include "core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/time/Time.h"

namespace tf {

float Animator::normalizedTime() const {
  const float duration = clip.Duration();
  return duration > 0.0f ? static_cast<float>(time_ / duration) : 0.0f;
}

void Animator::Play() {
  ++playId_;
  playing_ = false;
  time_ = 0;
  // The clock and playing flag are already reset here, so a refused Play still ends any earlier
  // playback.
  if (!isActiveAndEnabled()) return;
  Bind();
  // Set before sampling, so that a Stop triggered by the first pose is not overwritten.
  playing_ = true;
  Sample(0.0f);
}

void Animator::Stop() {
  ++playId_;
  playing_ = false;
}

void Animator::Bind() {
  bindings_.clear();
  for (size_t i = 0; i < clip.curves.size(); ++i) {
    const AnimationCurve& curve = clip.curves[i];
    Transform* target = curve.path.empty() ? &transform() : transform().Find(curve.path);
    if (!target) {
      Log::Warning("Animator on {0}: clip {1} has no object at path \"{2}\"; curve skipped", name(),
                   clip.name, curve.path);
      continue;
    }
    const std::optional<AnimatedProperty> property = PropertyFromName(curve.property);
    if (!property) {
      Log::Warning("Animator on {0}: clip {1} animates unknown property \"{2}\"; curve skipped",
                   name(), clip.name, curve.property);
      continue;
    }
    // Skipped without a warning; the samplers need at least one key.
    if (curve.keys.empty()) continue;
    if (!KeysInOrder(curve.keys)) {
      Log::Warning("Animator on {0}: clip {1}, curve {2}.{3}: keys out of time order; skipped",
                   name(), clip.name, curve.path, curve.property);
      continue;
    }
    // Stores the curve's index, not its address, so edits to clip.curves during playback leave no
    // dangling pointer; Sample checks the index again.
    bindings_.push_back({i, Ref<Transform>(target), *property});
  }
}

void Animator::Update() {
  if (!playing_) return;
  time_ += static_cast<double>(Time::deltaTime()) * speed;
  // A negative speed runs the clip backwards; it then holds at time 0 and still counts as playing.
  if (time_ < 0) time_ = 0;
  const double duration = clip.Duration();
  switch (clip.wrapMode) {
    case WrapMode::Once:
      if (time_ >= duration) {
        time_ = duration;
        const uint32_t id = playId_;
        Sample(static_cast<float>(duration));
        // The final pose may have restarted the clip. Clearing the flag then would end the new
        // playback at once.
        if (id == playId_) playing_ = false;
        return;
      }
      Sample(static_cast<float>(time_));
      return;
    case WrapMode::Loop:
      // time_ itself stays unwrapped for normalizedTime: at 5 s a 2 s clip is sampled at 1 s. A
      // zero duration is kept away from fmod, which would return NaN.
      Sample(duration > 0 ? static_cast<float>(std::fmod(time_, duration)) : 0.0f);
      return;
    case WrapMode::ClampForever:
      Sample(static_cast<float>(time_ < duration ? time_ : duration));
      return;
  }
}

void Animator::Sample(float clipTime) {
  const uint32_t id = playId_;
  for (size_t b = 0; b < bindings_.size() && id == playId_; ++b) {
    // Copied because a setter below can lead to Play, whose Bind clears and refills bindings_.
    const Binding binding = bindings_[b];
    Transform* target = binding.target.get();
    if (!target || binding.curve >= clip.curves.size()) continue;  // destroyed or edited away
    const std::vector<Keyframe>& keys = clip.curves[binding.curve].keys;
    if (keys.empty()) continue;
    switch (binding.property) {
      case AnimatedProperty::LocalPosition:
        target->SetLocalPosition(SampleVector(keys, clipTime));
        break;
      case AnimatedProperty::LocalEulerAngles:
        target->SetLocalEulerAngles(SampleVector(keys, clipTime));
        break;
      case AnimatedProperty::LocalRotation:
        target->SetLocalRotation(SampleRotation(keys, clipTime));
        break;
      case AnimatedProperty::LocalScale:
        target->SetLocalScale(SampleVector(keys, clipTime));
        break;
      case AnimatedProperty::Active:
        // An empty path targets the animator's own object, so this can disable the animator
        // itself; OnDisable then calls Stop and the loop ends on the changed id.
        target->object().SetActive(SampleActive(keys, clipTime));
        break;
    }
  }
}

void RegisterAnimationComponents(ComponentRegistry& registry) {
  registry.Register<Animator>("Animator");
}

void Animator::Describe(TypeBuilder<Animator>& b) {
  b.Field("clip", &Animator::clip).Field("speed", &Animator::speed);
  b.Op("Play", &Animator::Play).Op("Stop", &Animator::Stop);
}

}  // namespace tf
