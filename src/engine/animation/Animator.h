#pragma once
// Animator: plays one keyframed transform clip on its object and the objects below it.
//
// Enabling it (OnEnable) plays the clip from time 0 and applies the pose at 0 at once;
// disabling it stops playback where it is (the objects keep their last pose). Playback
// advances in the per-frame work by game time × speed, so a time scale of 0 freezes it.
// Each curve's object path and property are resolved once when playback starts; a curve
// whose object or property cannot be found, or whose keys are out of time order, is reported
// with one warning at that moment and left out of that playback.
//
// isPlaying: true from the start until a Once clip reaches its end (Loop and ClampForever
// clips play until disabled). normalizedTime: playback time / clip length; it grows past 1
// for Loop (1.5 = halfway through the second pass) and ClampForever, and ends at 1 for Once.
#include <cstdint>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Scene.h"

namespace tf {

class Animator : public Component {
 public:
  AnimationClip clip;
  float speed = 1;

  static void Describe(TypeBuilder<Animator>& b);

  bool isPlaying() const { return playing_; }
  float normalizedTime() const;
  // Seconds of clip time since playback started (not wrapped).
  float time() const { return static_cast<float>(time_); }

  // Starts the clip from time 0 (again), e.g. after changing `clip` on an enabled animator.
  // Does nothing while the animator is not active and enabled.
  void Play();
  // Stops playback; the pose stays as it is.
  void Stop();

  void OnEnable() override { Play(); }
  void OnDisable() override { Stop(); }
  void Update() override;

 private:
  struct Binding {
    size_t curve;  // index into clip.curves
    Ref<Transform> target;
    AnimatedProperty property;
  };
  void Bind();
  // Applies the clip at the given clip time to every bound curve.
  void Sample(float clipTime);

  std::vector<Binding> bindings_;
  double time_ = 0;
  bool playing_ = false;
  uint32_t playId_ = 0;  // changes on every Play and Stop, so a pose change that stops or
                         // restarts this animator mid-sample ends that sample
};

// Registers the animation components under their scene-data names ("Animator").
void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace tf
