#include "vfx/VFXElement.h"

#include "core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

namespace tf {

void VFXElement::Describe(TypeBuilder<VFXElement>& b) {
  b.Field("image", &VFXElement::image).Field("paramName", &VFXElement::paramName);
}

void VFXElement::OnValidate() {
  if (!image) image = GetComponent<Image>();
}

void VFXElement::Play() {
  Image* img = image.get();
  if (!img || !img->material || !img->material->HasProperty(paramName)) {
    Log::Write(LogLevel::Warning, "Property " + paramName + "not found");
    return;
  }
  // A hidden element plays nothing; outside play (the editing tool) there is no frame loop.
  if (!object().activeInHierarchy() || !scene().playing()) return;
  StartRoutine(PlayRoutine());
}

void VFXElement::Play(Function<float()> /*tFunc*/) {}

Routine VFXElement::PlayRoutine() {
  // Runs 0 -> 1 in about half a second; the value 1 itself is never written.
  float time = 0.0f;
  while (true) {
    time += 2.0f * Time::deltaTime();
    if (time >= 1.0f) co_return;
    Image* img = image.get();
    if (!img || !img->material) co_return;
    img->material->SetFloat(paramName, time);
    co_await WaitNextFrame();
  }
}

}  // namespace tf
