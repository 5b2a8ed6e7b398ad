/*
 * Holds one table of layer names shared by the whole program, filled with the built-in names on
 * first use. Lookups scan it in index order, so a name used twice gives the lower index.
 */
#include "engine/scene/Layers.h"

namespace tf {
namespace {

std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

constexpr int kFirstUserLayer = 8;

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this test an empty name would match layer 3.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kCount; ++i)
    if (names[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return Names()[layer];
}

bool Layers::SetUserLayerName(int layer, std::string name) {
  if (layer < kFirstUserLayer || layer >= kCount) return false;
  Names()[layer] = std::move(name);
  return true;
}

void Layers::ResetUserLayers() {
  for (int i = kFirstUserLayer; i < kCount; ++i)
    Names()[i].clear();
}

}  // namespace tf
