#pragma once
// StarControl: one star of the win panel, drawn by a shader on a raw image. Its four
// operations each set one float of the image's current material: how much of the star is
// filled, where the light that sweeps over it comes from, how far that light is, and how
// strongly its rays flash. The stars manager drives them.
//
// Editing: the image is filled from the same object when empty; setting createMaterial gives
// the image a new material of the star shader, so each star has its own.
#include <memory>

#include "engine/render/Shader.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"
#include "engine/ui/Fwd.h"

namespace tf {

class StarControl : public Component {
 public:
  // --- Fields (scene data) ---
  std::shared_ptr<Shader> star;  // the star shader
  Ref<RawImage> image;           // the raw image on this object that draws the star
  bool createMaterial = false;   // editing request: make the star's own material

  static void Describe(TypeBuilder<StarControl>& b);

  // "_Completness": how much of the star is filled, 0 to 1.
  void SetCompletness(float value);
  // "_LightDist": how far the sweeping light is from the star.
  void SetLightDist(float value);
  // "_RaysPow": how strongly the rays flash.
  void SetRayPow(float value);
  // "_LightDir": the angle of the sweeping light.
  void SetLightDir(float value);

  void OnValidate() override;

 private:
  void SetFloat(ShaderPropertyId property, float value);
};

}  // namespace tf
