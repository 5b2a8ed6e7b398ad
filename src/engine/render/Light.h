#pragma once
// Light: a scene light. Directional lights shine along the object's +z; point and spot lights
// sit at its position (spots shine along +z too).
#include <vector>

#include "core/Color.h"
#include "engine/data/Enum.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"

namespace tf {

template <>
struct EnumNames<LightType> {
  static constexpr EnumEntry<LightType> entries[] = {{LightType::Directional, "Directional"},
                                                     {LightType::Point, "Point"},
                                                     {LightType::Spot, "Spot"}};
};

class Light : public Component {
 public:
  ~Light() override;

  LightType type = LightType::Point;
  Color color = colors::white;
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;  // degrees, full cone
  // Used on the key light (the first directional light): its shadows and the scene's ambient
  // light (see LightData).
  bool shadows = false;
  float shadowStrength = 0.8f;
  float shadowDistance = 12.0f;
  int shadowResolution = 1024;  // texels along each side, 256 to 2048
  Color ambientSky{0.42f, 0.45f, 0.52f, 1.0f};
  Color ambientGround{0.22f, 0.2f, 0.19f, 1.0f};

  // What the device is given this frame.
  LightData data() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<Light>& b);

 private:
  friend class RenderLists;  // lists it in its scene while it is enabled
  void Unlist();
  int listIndex_ = -1;
};

}  // namespace tf
