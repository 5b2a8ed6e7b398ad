#include "engine/cameras/CameraDirector.h"

#include <algorithm>

#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraList.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace tf {

namespace {

// Game time is a sum of frame deltas; allow for its rounding so a 2 s blend at 1/60 s frames
// ends on frame 120, not 121.
constexpr double kTimeTolerance = 1e-6;

bool Usable(const Ref<VirtualCamera>& v) {
  return v && v->isActiveAndEnabled();
}

}  // namespace

CameraDirector::CameraDirector() = default;

CameraDirector::~CameraDirector() {
  if (list_) list_->Remove(*this);
}

void CameraDirector::Awake() {
  list_ = &CameraList::Of(scene());
  list_->Add(*this);
}

void CameraDirector::Describe(TypeBuilder<CameraDirector>& b) {
  b.Field("defaultBlendStyle", &CameraDirector::defaultBlendStyle)
      .Field("defaultBlendTime", &CameraDirector::defaultBlendTime);
}

// --- What it reports ---

bool CameraDirector::IsLive(const VirtualCamera& camera) const {
  if (active_.get() == &camera) return true;
  if (!blending_) return false;
  return std::any_of(fromLive_.begin(), fromLive_.end(),
                     [&](const Ref<VirtualCamera>& v) { return v.get() == &camera; });
}

float CameraDirector::BlendProgress() const {
  if (!blending_ || blendDuration_ <= 0) return 0.0f;
  return Clamp01(static_cast<float>(blendElapsed_ / blendDuration_));
}

CameraDirector* CameraDirector::Main() {
  Camera* cam = Camera::main();
  return cam ? cam->GetComponent<CameraDirector>() : nullptr;
}

// --- Frame work ---

void CameraDirector::Start() {
  started_ = true;
  output_.position = transform().position();
  output_.rotation = transform().rotation();
  if (const Camera* cam = GetComponent<Camera>()) {
    output_.fieldOfView = cam->fieldOfView;
    output_.nearClipPlane = cam->nearClipPlane;
    output_.farClipPlane = cam->farClipPlane;
  }
  // No pick yet: the first one comes in this frame's LateUpdate phase, after every first-frame
  // hook and per-frame update has run, so the camera the scene's own start-up raises is the
  // first one shown (cut to) and no camera is live before the scene has chosen one.
}

VirtualCamera* CameraDirector::Choose() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : CameraList::Of(scene()).virtualCameras()) {
    if (!v->isActiveAndEnabled()) continue;
    v->NoticePriorityChange();
    if (!best || v->Priority > best->Priority ||
        (v->Priority == best->Priority && v->raiseOrder() > best->raiseOrder()))
      best = v;
  }
  return best;
}

void CameraDirector::SwitchTo(VirtualCamera* next) {
  const Ref<VirtualCamera> outgoing = active_;
  const bool cut = !hasActive_ || !next || defaultBlendStyle == CameraBlendStyle::Cut ||
                   !(defaultBlendTime > 0.0f);
  if (cut) {
    blending_ = false;
    blendFrom_.Reset();
    fromLive_.clear();
  } else {
    // Everything still on screen at the outgoing end stays live until the blend ends.
    std::vector<Ref<VirtualCamera>> live;
    if (blending_) live = fromLive_;
    if (outgoing) live.push_back(outgoing);
    std::erase_if(live, [&](const Ref<VirtualCamera>& v) { return !Usable(v) || v == next; });
    // A fresh blend follows the outgoing camera; one that cuts a blend short starts from the
    // pose shown now, which is itself a mix and cannot be followed.
    blendFrom_ = !blending_ && Usable(outgoing) ? outgoing : Ref<VirtualCamera>();
    from_ = output_;
    fromLive_ = std::move(live);
    blending_ = true;
    blendElapsed_ = 0;
    blendDuration_ = defaultBlendTime;
  }
  active_ = next;
  hasActive_ = next != nullptr;
}

void CameraDirector::LateUpdate(float deltaTime) {
  VirtualCamera* next = Choose();
  const bool changed = next != active_.get() || (!next && hasActive_);
  const Ref<VirtualCamera> outgoing = active_;
  if (changed) SwitchTo(next);
  // The frame that starts a blend shows its first pose; time in the blend counts from there.
  if (blending_ && !changed) blendElapsed_ += std::max(0.0f, deltaTime);

  if (blending_) {
    if (Usable(blendFrom_)) {
      from_ = blendFrom_->State();
    } else {
      blendFrom_.Reset();
    }
    std::erase_if(fromLive_, [](const Ref<VirtualCamera>& v) { return !Usable(v); });
    if (blendElapsed_ + kTimeTolerance >= blendDuration_) {
      blending_ = false;
      blendFrom_.Reset();
      fromLive_.clear();
    }
  }
  if (VirtualCamera* shown = active_.get()) {
    const CameraState to = shown->State();
    output_ = blending_ ? Interpolate(from_, to, SmoothStep(0.0f, 1.0f, BlendProgress())) : to;
    Apply();
  }
  if (changed) onCameraActivated.Invoke(active_, outgoing);
}

void CameraDirector::Apply() {
  transform().SetPositionAndRotation(output_.position, output_.rotation);
  if (Camera* cam = GetComponent<Camera>()) {
    cam->fieldOfView = output_.fieldOfView;
    cam->nearClipPlane = output_.nearClipPlane;
    cam->farClipPlane = output_.farClipPlane;
  }
}

void CameraDirector::UpdateAll(Scene& scene) {
  // Listeners of a director's event may add or remove directors: walk a snapshot of handles.
  const std::vector<Ref<CameraDirector>>& directors =
      CameraList::Of(scene).SnapshotEnabledDirectors();
  const float delta = static_cast<float>(scene.clock().deltaTime);
  for (const Ref<CameraDirector>& d : directors)
    if (d && d->started_ && d->isActiveAndEnabled()) d->LateUpdate(delta);
}

}  // namespace tf
