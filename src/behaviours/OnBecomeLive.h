#pragma once
// OnBecomeLive: sits on a virtual camera's object. Every frame in which the camera director on
// the main camera is not blending, it asks whether its camera is live and raises onBecomeLive
// when the camera has become live, onBecomeNotLive when it has stopped being live. Nothing is
// raised during a blend, so a camera blended to reports live on the first frame after the
// blend.
//
// It also carries the extension flags (IOnBecomeLiveExtention). It never changes them itself:
// an extension on the same object sets HasExtention when it is created and
// IsExtentionsComplete when its work is done, and nothing sets either back to false.
#include "behaviours/IOnBecomeLiveExtention.h"
#include "core/SceneEvent.h"
#include "engine/cameras/CameraDirector.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"

namespace tf {

class OnBecomeLive : public IOnBecomeLiveExtention {
 public:
  // --- Fields, in scene-data order ---
  SceneEvent<> onBecomeLive;          // raised when the camera becomes live
  SceneEvent<> onBecomeNotLive;       // raised when the camera stops being live
  bool isExtentionsComplete = false;  // the value behind IsExtentionsComplete
  bool hasExtention = false;          // the value behind HasExtention
  bool isBecomeLive = false;          // true while the camera is regarded as live
  bool isBecomeNotLive = true;        // always the opposite of isBecomeLive
  Ref<VirtualCamera> virtCam;         // the virtual camera on this object (found at creation)
  Ref<CameraDirector> brain;          // the director on the main camera (found at creation)

  static void Describe(TypeBuilder<OnBecomeLive>& b);

  // --- IOnBecomeLiveExtention ---
  bool HasExtention() const override { return hasExtention; }
  void HasExtention(bool value) override { hasExtention = value; }
  bool IsExtentionsComplete() const override { return isExtentionsComplete; }
  void IsExtentionsComplete(bool value) override { isExtentionsComplete = value; }
  bool IsBecomeLive() const override { return isBecomeLive; }

  // --- Frame work ---
  void Awake() override;
  void Update() override;
};

}  // namespace tf
