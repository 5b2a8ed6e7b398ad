#include "vfx/VFXLight.h"

#include "core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "vfx/VFXLights.h"

namespace tf {

bool VFXLight::blocked = false;

namespace {

// Light index of the registry, or null (with an error for an index the registry lacks).
VFXLight* LightAt(int index) {
  const std::vector<Ref<VFXLight>>& lights = VFXLights::Lights();
  if (index < 0 || index >= static_cast<int>(lights.size())) {
    Log::Error("VFXLight: no light {0}", index);
    return nullptr;
  }
  return lights[static_cast<size_t>(index)].get();
}

}  // namespace

void VFXLight::Describe(TypeBuilder<VFXLight>& b) {
  b.Field("intensity", &VFXLight::intensity);
}

void VFXLight::Awake() {
  VFXLights::Add(this);
}

void VFXLight::Start() {
  if (const Light* light = GetComponent<Light>()) intensity = light->intensity;
  object().SetActive(false);
}

void VFXLight::SetPosition(Vec3 position, int index) {
  if (VFXLight* l = LightAt(index)) l->transform().SetPosition(position);
}

Vec3 VFXLight::GetPosition(int index) {
  VFXLight* l = LightAt(index);
  return l ? l->transform().position() : Vec3(0.0f);
}

void VFXLight::SetActive(bool active, int index) {
  VFXLight* l = LightAt(index);
  if (!l || blocked) return;
  const bool on = l->isActiveAndEnabled();
  if (active) {
    if (!on) l->StartEaseIn();
  } else if (on) {
    l->StartEaseOut();
  }
}

void VFXLight::StartEaseIn() {
  object().SetActive(true);
  StartRoutine(EaseIn());
}

void VFXLight::StartEaseOut() {
  StartRoutine(EaseOut());
}

Routine VFXLight::EaseIn() {
  Light* light = GetComponent<Light>();
  if (!light) co_return;
  light->intensity = 0.0f;
  while (true) {
    const float next = light->intensity + 2.0f * Time::deltaTime();
    light->intensity = next;
    if (next >= intensity) {
      light->intensity = intensity;
      co_return;
    }
    co_await WaitNextFrame();
  }
}

Routine VFXLight::EaseOut() {
  // Always from full intensity, three times as fast as the fade in; a fade in still running
  // keeps adding meanwhile.
  Light* light = GetComponent<Light>();
  if (!light) co_return;
  light->intensity = intensity;
  while (true) {
    const float next = light->intensity - 6.0f * Time::deltaTime();
    light->intensity = next;
    if (next <= 0.0f) {
      object().SetActive(false);  // ends every routine on the light, this one included
      co_return;
    }
    co_await WaitNextFrame();
  }
}

}  // namespace tf
