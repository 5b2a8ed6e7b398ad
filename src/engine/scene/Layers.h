#pragma once
// The 32 object layers, by index and by name. Layers 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water" and 5 "UI" are built in; the project names the others
// (assets/project.json), for example "Painting".
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tf {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;

  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // Names a user layer (8..31); returns false for a built-in or out-of-range index.
  static bool SetUserLayerName(int layer, std::string name);
  // Forgets every user layer name.
  static void ResetUserLayers();
  static uint32_t Mask(int layer) { return layer >= 0 && layer < kCount ? 1u << layer : 0u; }
  static constexpr uint32_t kAll = 0xffffffffu;
  static constexpr uint32_t kDefaultRaycast = ~(1u << kIgnoreRaycast);
};

}  // namespace tf
