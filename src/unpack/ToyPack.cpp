#include "unpack/ToyPack.h"

#include <cmath>

#include "core/Log.h"
#include "core/Mathf.h"
#include "engine/audio/Audio.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "unpack/ToyPartsFrame.h"

namespace tf {

void ToyPack::Describe(TypeBuilder<ToyPack>& b) {
  b.Field("animator", &ToyPack::animator)
      .Field("introPosOffset", &ToyPack::introPosOffset)
      .Field("endPosOffset", &ToyPack::endPosOffset)
      .Field("framePosOffset", &ToyPack::framePosOffset)
      .Field("frameScaleOffset", &ToyPack::frameScaleOffset)
      .Field("introRotOffset", &ToyPack::introRotOffset)
      .Field("frame", &ToyPack::frame);
}

void ToyPack::Awake() {
  // The lid stays shut until the wobble is over; nothing disables it again later.
  if (animator) animator->SetEnabled(false);
}

void ToyPack::OnValidate() {
  if (!animator) animator = GetComponent<Animator>();
}

void ToyPack::Initialize(Ref<ToyPartsFrame> newFrame) {
  if (!newFrame) {
    Log::Error("ToyPack: no frame to unpack (Initialize)");
    return;
  }
  frame = newFrame;
  frame->object().SetActive(false);
  StartRoutine(PlayIntro());
}

Routine ToyPack::PlayIntro() {
  Transform& tf = transform();
  float t = 0;
  // The shaping of the current progress: (2t - 1)^p.
  auto P = [&t](float p) { return std::pow(2.0f * t - 1.0f, p); };
  const Vec3 targetPos = tf.position();
  Quat targetRot = tf.rotation();

  // Phase 1: fly in, turning with an overshoot past targetRot.
  while (true) {
    t += 1.2f * Time::deltaTime();
    if (t >= 1) break;
    tf.SetPosition(introPosOffset + (targetPos - introPosOffset) * Clamp01(t));
    tf.SetRotation(SlerpUnclamped(introRotOffset, targetRot, t + 0.5f * P(2)));
    co_await WaitNextFrame();
  }
  t = 0;

  // Phase 2: wobble; the 0.012 t term is per frame.
  while (true) {
    t += Time::deltaTime() + 0.012f * t;
    if (t >= 1) break;
    const float s = std::sin(12.0f * t);
    tf.Rotate(Vec3{0.5f * (1 - t) * s, (1 - (P(4) + 1) * 0.5f) * s, 0.25f * t * s});
    co_await WaitNextFrame();
  }
  t = 0;
  if (animator) animator->SetEnabled(true);
  Audio::Cue("unpack.packOpen");

  // Phase 3: hop back towards the start point and return, while the lid opens.
  while (true) {
    t += Time::deltaTime();
    if (t >= 1) break;
    const float k = Clamp01((0.5f - P(2)) * 0.25f);
    tf.SetPosition(targetPos + (introPosOffset - targetPos) * k);
    tf.Rotate(Vec3{0.2f * t, 0.5f * t, 0});
    co_await WaitNextFrame();
  }
  t = 0;
  const Quat rot = tf.rotation();
  targetRot = Euler(0, 0, -90);

  // Phase 4: tip over onto the side.
  while (true) {
    t += 2.0f * Time::deltaTime();
    if (t >= 1) break;
    tf.SetRotation(Lerp(rot, targetRot, Clamp01(t)));
    co_await WaitNextFrame();
  }
  t = 0;
  Ref<Transform> frameTf = frame ? &frame->transform() : nullptr;
  const Vec3 frameTargetPos = frameTf ? frameTf->localPosition() : Vec3{0.0f};
  const Vec3 frameTargetScale = frameTf ? frameTf->localScale() : Vec3{1.0f};

  // Phase 5: fly out while the frame slides and grows out of the pack; the 0.05 t term is per
  // frame.
  while (true) {
    t += Time::deltaTime() + 0.05f * t;
    if (t >= 1) break;
    tf.SetPosition(targetPos + (endPosOffset - targetPos) * Clamp01(t));
    tf.Rotate(Vec3{0, 0, 0.5f * std::sin(8.0f * t)});
    if (frameTf) {
      if (t > 0.2f && !frameTf->object().activeSelf()) frameTf->object().SetActive(true);
      frameTf->SetLocalPosition(framePosOffset +
                                (frameTargetPos - framePosOffset) * Clamp01(t + 0.1f));
      frameTf->SetLocalScale(frameScaleOffset + (frameTargetScale - frameScaleOffset) * Clamp01(t));
    }
    co_await WaitNextFrame();
  }
  tf.SetPosition(targetPos);
  tf.SetRotation(targetRot);
  object().SetActive(false);  // stops this routine; nothing may follow
}

}  // namespace tf
