#include "behaviours/OnBecomeLive.h"

#include "engine/data/TypeBuilder.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"

namespace tf {

void OnBecomeLive::Describe(TypeBuilder<OnBecomeLive>& b) {
  b.Field("onBecomeLive", &OnBecomeLive::onBecomeLive)
      .Field("onBecomeNotLive", &OnBecomeLive::onBecomeNotLive)
      .Field("isExtentionsComplete", &OnBecomeLive::isExtentionsComplete)
      .Field("hasExtention", &OnBecomeLive::hasExtention)
      .Field("isBecomeLive", &OnBecomeLive::isBecomeLive)
      .Field("isBecomeNotLive", &OnBecomeLive::isBecomeNotLive)
      .Field("virtCam", &OnBecomeLive::virtCam)
      .Field("brain", &OnBecomeLive::brain);
}

void OnBecomeLive::Awake() {
  brain = CameraDirector::Main();
  virtCam = GetComponent<VirtualCamera>();
  isBecomeLive = false;
  isBecomeNotLive = true;
}

void OnBecomeLive::Update() {
  // A main camera that appears after this component was created is picked up here, so the
  // notifier does not stay deaf for the rest of the run.
  if (!brain) brain = CameraDirector::Main();
  CameraDirector* director = brain.get();
  VirtualCamera* camera = virtCam.get();
  if (!director || !camera) return;
  if (director->IsBlending()) return;

  if (director->IsLive(*camera)) {
    if (!isBecomeLive && isBecomeNotLive) {
      isBecomeLive = true;
      isBecomeNotLive = false;
      onBecomeLive.Invoke();
    }
  } else if (!isBecomeNotLive && isBecomeLive) {
    isBecomeLive = false;
    isBecomeNotLive = true;
    onBecomeNotLive.Invoke();
  }
}

}  // namespace tf
