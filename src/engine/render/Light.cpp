#include "engine/render/Light.h"

#include "engine/scene/SceneObject.h"

namespace tf {

namespace {
std::vector<Light*>& Enabled() {
  static auto* list = new std::vector<Light*>();  // outlives every light
  return *list;
}
}  // namespace

Light::~Light() {
  Unlist();
}

const std::vector<Light*>& Light::enabledLights() {
  return Enabled();
}

void Light::OnEnable() {
  if (listIndex_ >= 0) return;
  listIndex_ = static_cast<int>(Enabled().size());
  Enabled().push_back(this);
}

void Light::OnDisable() {
  Unlist();
}

void Light::Unlist() {
  if (listIndex_ < 0) return;
  auto& list = Enabled();
  list.erase(list.begin() + listIndex_);
  for (size_t i = static_cast<size_t>(listIndex_); i < list.size(); ++i)
    list[i]->listIndex_ = static_cast<int>(i);
  listIndex_ = -1;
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

}  // namespace tf
