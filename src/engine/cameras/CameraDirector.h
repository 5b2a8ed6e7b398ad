#pragma once
// CameraDirector: sits on the main camera's object and decides what it shows. After all the
// frame's per-frame work and routines (the LateUpdate phase), it picks the live virtual camera —
// the highest priority among those enabled on active objects, the most recently raised on a tie
// — and moves the camera's pose and lens to it: at once the first time, then with a blend
// whenever the pick changes.
//
// Sections: fields (scene data); what it reports; events; frame work.
//
// Blends:
// - EaseInOut over defaultBlendTime seconds of game time (smoothstep: slow at both ends, half
//   way at half time); a time of 0 or less, or the Cut style, switches at once.
// - Both ends are followed while they move; an end that is disabled or destroyed during the
//   blend is held at its last pose.
// - A new pick during a blend starts a fresh blend from the pose shown at that moment, so the
//   view never jumps.
// - With no virtual camera the camera stays where it is and no camera is active; the next one
//   to appear is cut to.
#include <vector>

#include "core/SceneEvent.h"
#include "engine/cameras/CameraState.h"
#include "engine/cameras/Fwd.h"
#include "engine/data/Enum.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"

namespace tf {

enum class CameraBlendStyle { Cut, EaseInOut };

template <>
struct EnumNames<CameraBlendStyle> {
  static constexpr EnumEntry<CameraBlendStyle> entries[] = {
      {CameraBlendStyle::Cut, "Cut"}, {CameraBlendStyle::EaseInOut, "EaseInOut"}};
};

class CameraDirector : public Component {
 public:
  CameraDirector();
  ~CameraDirector() override;

  // --- Fields (scene data) ---
  CameraBlendStyle defaultBlendStyle = CameraBlendStyle::EaseInOut;
  float defaultBlendTime = 2.0f;  // seconds of game time

  static void Describe(TypeBuilder<CameraDirector>& b);

  // --- What it reports ---
  // The camera shown (or being blended to); null when there is none.
  VirtualCamera* ActiveVirtualCamera() const { return active_.get(); }
  bool IsBlending() const { return blending_; }
  // The active camera, or either end of the running blend.
  bool IsLive(const VirtualCamera& camera) const;
  // The pose and lens given to the camera by the last update.
  const CameraState& CurrentState() const { return output_; }
  // 0..1 through the running blend (before easing); 0 when not blending.
  float BlendProgress() const;

  // The director on the main camera, or null.
  static CameraDirector* Main();

  // --- Events ---
  // Raised when the active camera changes, after the director has switched to it, with the
  // incoming camera first and the outgoing one second (either may be empty: nothing before
  // the first pick, nothing after the last camera went away).
  SceneEvent<Ref<VirtualCamera>, Ref<VirtualCamera>> onCameraActivated;

  // --- Frame work ---
  // The first pick happens in the LateUpdate phase of the director's first frame, after that
  // frame's first-frame hooks and updates: until then no camera is active or live, and the
  // camera that start-up code raises is cut to rather than blended to from another.
  void Awake() override;  // joins the scene's camera list
  void Start() override;
  // Picks, blends and moves the camera by deltaTime seconds of game time.
  void LateUpdate(float deltaTime);
  // Runs LateUpdate on every started, enabled director of the scene with the scene's frame
  // delta (game time). The LateUpdate phase hook calls this (see CameraServices.h).
  static void UpdateAll(Scene& scene);

 private:
  VirtualCamera* Choose() const;
  void SwitchTo(VirtualCamera* next);
  void Apply();

  CameraList* list_ = nullptr;  // the scene's, from the created hook on

  Ref<VirtualCamera> active_;
  bool hasActive_ = false;  // false before the first pick and after the last camera went away
  bool started_ = false;

  bool blending_ = false;
  double blendElapsed_ = 0;
  double blendDuration_ = 0;
  CameraState from_;              // the outgoing end, refreshed while blendFrom_ is followed
  Ref<VirtualCamera> blendFrom_;  // the outgoing camera, while it can still be followed
  // Cameras at the outgoing end that still count as live: the outgoing camera, or the two ends
  // of a blend that was cut short.
  std::vector<Ref<VirtualCamera>> fromLive_;

  CameraState output_;
};

}  // namespace tf
