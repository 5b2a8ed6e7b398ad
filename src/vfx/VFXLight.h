#pragma once
// VFXLight: a scene light that is normally off and is switched on briefly: a fade in adding 2
// per second, a fade out subtracting 6 per second from full intensity, the object deactivated
// when it reaches zero. Lights register with VFXLights when created; the static operations
// address them by registry index. While `blocked` is set no light is switched.
#include "core/Routine.h"
#include "core/Vec.h"
#include "engine/scene/Component.h"
#include "engine/types/TypeDesc.h"

namespace tf {

class VFXLight : public Component {
 public:
  // Full intensity; replaced on the first frame by the intensity the light has then.
  float intensity = 1.0f;

  // While true, SetActive does nothing for any light.
  static bool blocked;

  static void Describe(TypeBuilder<VFXLight>& b);

  // Moves light index.
  static void SetPosition(Vec3 position, int index);
  static Vec3 GetPosition(int index);
  // Fades light index in (when it is off) or out (when it is on or fading in).
  static void SetActive(bool active, int index);

  void Awake() override;
  void Start() override;

 private:
  void StartEaseIn();
  void StartEaseOut();
  Routine EaseIn();
  Routine EaseOut();
};

}  // namespace tf
