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
