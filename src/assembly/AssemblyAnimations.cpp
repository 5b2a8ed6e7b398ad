// The assembly manager's two routines: a group's slide-in and hop wave, and a taken part's
// flight into the model with the group bookkeeping at its end.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "assembly/AssemblyManager.h"
#include "core/Log.h"
#include "core/Mathf.h"
#include "engine/cameras/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

namespace tf {

namespace {
constexpr Vec3 kSlideFrom{3.0f, 0.0f, 0.0f};  // a group slides in from this far towards -x
constexpr float kSlideSpeed = 3.0f;           // slide progress per second at its start...
constexpr float kSlideSlowdown = 0.65f;       // ...falling with progress by this share
constexpr float kWaveSpeed = 3.0f;            // wave progress per second
constexpr float kWaveStagger = 0.75f;         // wave progress between two parts' hops
constexpr int32_t kWaveScale = 4;             // the hop height divisor
constexpr float kMoveSpeed = 4.0f;            // attach move progress per second
constexpr float kWobbleSpeed = 5.0f;          // attach wobble progress per second
constexpr int32_t kMoveHighlight = 0;         // highlight colour entry of the move
constexpr int32_t kWobbleHighlight = 1;       // and of the wobble

// A hop over progress 0..1: 0 at both ends, 1 halfway.
float Hop(float t) {
  const float x = 2.0f * t - 1.0f;
  return 1.0f - x * x;
}
}  // namespace

Routine AssemblyManager::PlayGroupActivate() {
  if (activeGroup < 0 || static_cast<size_t>(activeGroup) >= groupRoots.size()) co_return;
  float time = 0.0f;
  const Ref<Transform> group = groupRoots[static_cast<size_t>(activeGroup)];
  if (!group) co_return;
  const Vec3 targetPos = group->position();
  const Vec3 offScrPos = targetPos - kSlideFrom;
  const int32_t scale = kWaveScale;
  group->object().SetActive(true);
  // Each part's materials, gathered now, in the frame the group wakes: the wave reads them
  // every frame, and gathering them after the slide-in would fill lists in the middle of play.
  const int32_t partsNum = group->childCount();
  std::vector<std::vector<std::shared_ptr<Material>>> matHash;
  matHash.reserve(static_cast<size_t>(partsNum));
  for (const Transform* child : group->children()) {
    std::vector<std::shared_ptr<Material>> mats;
    for (MeshRenderer* r : child->object().GetComponentsInChildren<MeshRenderer>())
      mats.push_back(r->material());
    matHash.push_back(std::move(mats));
  }

  // Slide-in, easing out; it is not snapped to targetPos at the end.
  while (true) {
    time += Time::deltaTime() * (1.0f - kSlideSlowdown * time) * kSlideSpeed;
    if (time >= 1.0f) break;
    group->SetPosition(offScrPos + (targetPos - offScrPos) * Clamp01(time));
    co_await WaitNextFrame();
    if (!group) co_return;  // the group was finished meanwhile
  }

  time = 0.0f;
  if (AssemblyVFX* vfx = assemblyVFX.get()) {
    if (MeshRenderer* r = group->object().GetComponentInChildren<MeshRenderer>()) {
      if (std::shared_ptr<Material> m = r->material()) vfx->savedColor = m->color();
    }
  }

  // The wave: each part hops once, a quarter of a second after the one before it, and its
  // colour blends towards the effects' target colour at the top of the hop.
  while (true) {
    time += kWaveSpeed * Time::deltaTime();
    if (time >= static_cast<float>(partsNum)) co_return;
    for (int i = 0; i < group->childCount(); ++i) {
      Transform* child = group->GetChild(i);
      const int s = child->GetSiblingIndex();
      const float c = std::max(0.0f, time - kWaveStagger * static_cast<float>(s));
      const float h = std::max(0.0f, Hop(c));
      const Vec3 p = child->localPosition();
      const float height = h / static_cast<float>(scale);
      child->SetLocalPosition(Vec3{p.x, height, p.z});
      AssemblyVFX* vfx = assemblyVFX.get();
      if (!vfx || s < 0 || static_cast<size_t>(s) >= matHash.size()) continue;
      for (const std::shared_ptr<Material>& m : matHash[static_cast<size_t>(s)]) {
        vfx->targetMat = m;
        vfx->AnimateMaterialMainColor(height * static_cast<float>(scale));
      }
    }
    co_await WaitNextFrame();
    if (!group) co_return;
  }
}

Routine AssemblyManager::AttachAnimation(Ref<Transform> partTf, Orientation target,
                                         std::vector<Vec3> vfxPoses, bool finalStageOn) {
  if (!partTf) co_return;
  const Vec3 startPos = partTf->localPosition();
  const Quat startRot = partTf->localRotation();
  float time = 0.0f;
  if (AssemblyVFX* vfx = assemblyVFX.get()) {
    MeshRenderer* r = partTf->object().GetComponentInChildren<MeshRenderer>();
    vfx->targetMat = r ? r->material() : nullptr;
  }

  // Into the pose in the model, 0.25 s.
  while (true) {
    time += kMoveSpeed * Time::deltaTime();
    if (time >= 1.0f) break;
    partTf->SetLocalPosition(startPos + (target.pos - startPos) * Clamp01(time));
    partTf->SetLocalRotation(Lerp(startRot, target.rot, time));
    if (AssemblyVFX* vfx = assemblyVFX.get()) vfx->AnimateMaterial(kMoveHighlight, Hop(time));
    co_await WaitNextFrame();
    if (!partTf) co_return;
  }

  // A short wobble, 0.2 s; its turns are dropped when the part settles.
  if (finalStageOn) {
    time = 0.0f;
    while (true) {
      time += kWobbleSpeed * Time::deltaTime();
      if (time >= 1.0f) break;
      partTf->Rotate(partTf->right(), std::sin(6.0f * time) * 0.5f, Space::Self);
      partTf->Rotate(partTf->forward(), std::sin(8.0f * time), Space::Self);
      if (AssemblyVFX* vfx = assemblyVFX.get()) vfx->AnimateMaterial(kWobbleHighlight, Hop(time));
      co_await WaitNextFrame();
      if (!partTf) co_return;
    }
  }

  // Settled: the position keeps the last move frame's value.
  partTf->SetLocalRotation(target.rot);
  if (AssemblyVFX* vfx = assemblyVFX.get()) vfx->PlayAttachVFX(vfxPoses);
  remainInGroup = remainInGroup - 1;
  if (remainInGroup > 0) co_return;
  if (activeGroup < static_cast<int32_t>(groups.size()) - 1) {
    NextGroup();
    co_return;
  }
  CompleteStage();
}

void AssemblyManager::CompleteStage() {
  if (ToyDropZone* zone = object().GetComponentInChildren<ToyDropZone>()) {
    if (Camera* cam = Camera::main()) {
      zone->transform().SetParent(&cam->transform(), true);
    } else {
      Log::Error("AssemblyManager: no main camera to keep the assembled model under");
    }
  }
  if (activeGroup >= 0 && static_cast<size_t>(activeGroup) < groupRoots.size()) {
    if (Transform* root = groupRoots[static_cast<size_t>(activeGroup)].get())
      scene().Destroy(&root->object());
  }
  activeGroup = 0;
  onComplete.Invoke();
}

}  // namespace tf
