/*
 * Turns each setter call into one float written to the material the raw image holds at that
 * moment. The four public setters share SetFloat and differ only in the shader property, looked up
 * on first use. OnValidate finds the image and, on request, makes the material they write to.
 */
#include "ui/StarControl.h"

#include "engine/data/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace tf {

void StarControl::Describe(TypeBuilder<StarControl>& b) {
  b.Field("star", &StarControl::star)
      .Field("image", &StarControl::image)
      .Field("createMaterial", &StarControl::createMaterial);
}

void StarControl::SetFloat(ShaderPropertyId property, float value) {
  RawImage* raw = image.get();
  // Without an image or a material the value is dropped, not kept for a material assigned later.
  if (!raw || !raw->material) return;
  raw->material->SetFloat(property, value);
}

// The stars are driven every frame, so their property names are resolved once.
void StarControl::SetCompletness(float value) {
  static const ShaderPropertyId id = PropertyToID("_Completness");
  SetFloat(id, value);
}

void StarControl::SetLightDist(float value) {
  static const ShaderPropertyId id = PropertyToID("_LightDist");
  SetFloat(id, value);
}

void StarControl::SetRayPow(float value) {
  static const ShaderPropertyId id = PropertyToID("_RaysPow");
  SetFloat(id, value);
}

void StarControl::SetLightDir(float value) {
  static const ShaderPropertyId id = PropertyToID("_LightDir");
  SetFloat(id, value);
}

void StarControl::OnValidate() {
  if (!image) image = GetComponent<RawImage>();
  // A request made while star is null stays set and waits for a later validation.
  if (createMaterial && star) {
    createMaterial = false;
    if (RawImage* raw = image.get()) raw->material = Material::Create(star);
  }
}

}  // namespace tf
