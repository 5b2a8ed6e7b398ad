#include "unpack/ToyPartsFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Mathf.h"
#include "engine/cameras/Camera.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "vfx/VFXLight.h"
#include "vfx/VFXPanel.h"

namespace tf {

namespace {
constexpr int kTapEffect = 0;       // the effect-panel element the pins play under the finger
constexpr float kWaveSpeed = 1.6f;  // full-screen wave progress per second
}  // namespace

void ToyPartsFrame::Describe(TypeBuilder<ToyPartsFrame>& b) {
  b.Field("parts", &ToyPartsFrame::parts)
      .Field("pins", &ToyPartsFrame::pins)
      .Field("endsEffects", &ToyPartsFrame::endsEffects)
      .Field("detachEffect", &ToyPartsFrame::detachEffect)
      .Field("pinBounceColor", &ToyPartsFrame::pinBounceColor)
      .Field("pinHighlightColor", &ToyPartsFrame::pinHighlightColor)
      .Field("shaderBundle", &ToyPartsFrame::shaderBundle)
      .Field("vfxLightEnable", &ToyPartsFrame::vfxLightEnable)
      .Field("wigleEnable", &ToyPartsFrame::wigleEnable)
      .Field("testT", &ToyPartsFrame::testT)
      .Field("test", &ToyPartsFrame::test)
      .Field("refresh", &ToyPartsFrame::refresh)
      .Field("onComplete", &ToyPartsFrame::onComplete)
      .Field("partsNum", &ToyPartsFrame::partsNum);
}

// --- Frame hooks ---

void ToyPartsFrame::Start() {
  // The frame runs its first frame before its pins (ancestors first), so the pins take the
  // frame's particle templates and colours into use in their own first frame.
  if (SceneObject* original = detachEffect.get()) {
    detachEffect.root = scene().Instantiate(*original);
    ownsDetachEffect_ = true;
  }
  partsNum = static_cast<int>(parts.size());
  VFXLight::blocked = !vfxLightEnable;
  for (const Ref<ToyPartPinned>& part : parts) {
    if (!part) continue;
    partConnections_.push_back(part->onDetach.Connect([this, part] { OnPartGone(part); }));
  }
  for (const Ref<ToyPin>& pin : pins) {
    if (!pin) continue;
    pin->endsEffects = endsEffects;
    pin->bounceColor = pinBounceColor;
    pin->highlightColor = pinHighlightColor;
  }
  StartRoutine(BlinkPins());
  onComplete.AddListener([this] { OnFrameComplete(); });  // its own event: goes with it
  VFXPanel::SetVFXActive(kTapEffect, true);
  VFXFullscreen::SetEnable(true);
  VFXFullscreen::Initialize(shaderBundle);
}

void ToyPartsFrame::Update() {
  if (!(testT > 0 && testT < 2)) return;
  const float n = static_cast<float>(pins.size());
  for (size_t i = 0; i < pins.size(); ++i) {
    if (pins[i]) pins[i]->Blink(Clamp01(testT - static_cast<float>(i) / n));
  }
}

void ToyPartsFrame::OnDestroy() {
  if (!ownsDetachEffect_) return;
  if (SceneObject* instance = detachEffect.get()) scene().Destroy(instance);
}

void ToyPartsFrame::OnValidate() {
  parts.clear();
  for (ToyPartPinned* part : object().GetComponentsInChildren<ToyPartPinned>(true))
    parts.push_back(part);
  pins.clear();
  for (ToyPin* pin : object().GetComponentsInChildren<ToyPin>(true))
    pins.push_back(pin);
  if (test) {
    test = false;
    StartRoutine(BlinkPins());
  }
  if (refresh) {
    refresh = false;
    for (const Ref<ToyPin>& pin : pins)
      if (pin) pin->wigleEnable = wigleEnable;
  }
}

// --- Completion ---

void ToyPartsFrame::OnPartGone(Ref<ToyPartPinned> part) {
  // onComplete's listeners (the level flow's, then this frame's own) all run inside this raise;
  // the frame's destruction waits for the end of the frame, so the rest below still runs.
  if (--partsNum == 0) onComplete.Invoke();
  if (!part) return;
  const Vec3 pos = part->transform().position();
  if (const Camera* cam = Camera::main()) {
    const Vec3 s = cam->WorldToScreenPoint(pos);
    VFXFullscreen::SetScreenPos(Vec2{s.x, s.y});
  }
  StartRoutine(PlayDetachVFX());
  if (ownsDetachEffect_) {
    if (SceneObject* burst = detachEffect.get()) {
      burst->transform().SetPosition(pos);
      if (auto* ps = burst->GetComponent<ParticleSystem>()) ps->Play();
    }
  }
}

void ToyPartsFrame::OnFrameComplete() {
  VFXPanel::SetVFXActive(kTapEffect, false);
  VFXFullscreen::SetEnable(false);
  scene().Destroy(&object());
}

// --- Routines ---

Routine ToyPartsFrame::PlayDetachVFX() {
  float t = 0;
  while (true) {
    t += kWaveSpeed * Time::deltaTime();
    if (t > 1) break;
    VFXFullscreen::SetProgress(t);
    co_await WaitNextFrame();
  }
  VFXFullscreen::SetProgress(1);
}

Routine ToyPartsFrame::BlinkPins() {
  float t = 0;
  const size_t n = pins.size();
  // With no pins the step is infinite and the sweep's bound not a number: nothing blinks.
  const float step = n ? 1.0f / static_cast<float>(n) : std::numeric_limits<float>::infinity();
  co_await WaitEndOfFrame();
  while (true) {
    t += Time::deltaTime();
    if (!(t < 1 + step * static_cast<float>(n))) break;
    float offset = 0;
    for (size_t i = 0; i < n; ++i) {
      if (i < pins.size() && pins[i]) pins[i]->Blink(std::max(0.0f, t - offset));
      offset += step;
    }
    co_await WaitNextFrame();
  }
}

}  // namespace tf
