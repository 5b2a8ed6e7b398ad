/*
 * Keeps a light in its scene's RenderLists from OnEnable until OnDisable or destruction, with
 * listIndex_ as the shared record of being listed, and copies its fields into a LightData on
 * request.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/data/TypeBuilder.h"
#include "engine/render/RenderLists.h"

#include "engine/scene/SceneObject.h"

namespace tf {

Light::~Light() {
  Unlist();
}

void Light::OnEnable() {
  RenderLists::Of(scene()).Add(*this);
}

void Light::OnDisable() {
  Unlist();
}

void Light::Unlist() {
  // A negative index means not listed, so a light that was never enabled is destroyed without
  // asking for its scene.
  if (listIndex_ >= 0) RenderLists::Of(scene()).Remove(*this);
}

LightData Light::data() const {
  LightData d;
  d.type = type;
  d.color = color;
  d.intensity = intensity;
  d.range = range;
  d.spotAngle = spotAngle;
  d.position = transform().position();
  d.direction = transform().forward();
  d.shadows = shadows;
  // The limits apply to the copy only; the fields keep what was set. A strength of 1.5 goes out as
  // 1, a resolution of 4096 as 2048.
  d.shadowStrength = std::clamp(shadowStrength, 0.0f, 1.0f);
  d.shadowDistance = std::max(shadowDistance, 0.1f);
  d.shadowResolution = std::clamp(shadowResolution, 256, 2048);
  d.ambientSky = ambientSky;
  d.ambientGround = ambientGround;
  return d;
}

void Light::Describe(TypeBuilder<Light>& b) {
  b.Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength)
      .Field("shadowDistance", &Light::shadowDistance)
      .Field("shadowResolution", &Light::shadowResolution)
      .Field("ambientSky", &Light::ambientSky)
      .Field("ambientGround", &Light::ambientGround);
}

}  // namespace tf
