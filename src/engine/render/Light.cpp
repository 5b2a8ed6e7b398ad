/*
 * Keeps enabled lights in one shared list and copies a light's settings and pose into the plain
 * LightData a device takes.
 */
#include "engine/render/Light.h"

#include "engine/data/TypeBuilder.h"
#include "engine/render/EnabledList.h"

#include "engine/scene/SceneObject.h"

namespace tf {

Light::~Light() {
  // The list holds raw pointers, so a light destroyed while listed would leave one dangling. After
  // OnDisable this does nothing, since listIndex_ is already -1.
  Unlist();
}

const std::vector<Light*>& Light::enabledLights() {
  return EnabledList<Light, &Light::listIndex_>::Items();
}

void Light::OnEnable() {
  EnabledList<Light, &Light::listIndex_>::Add(*this);
}

void Light::OnDisable() {
  Unlist();
}

void Light::Unlist() {
  EnabledList<Light, &Light::listIndex_>::Remove(*this);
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
  return d;
}

void Light::Describe(TypeBuilder<Light>& b) {
  b.Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle);
}

}  // namespace tf
