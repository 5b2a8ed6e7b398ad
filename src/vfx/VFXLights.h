#pragma once
// VFXLights: the class-wide registry of effect lights, in the order they were created.
// Callers address a light by its index here (VFXLight::SetActive and friends).
#include <vector>

#include "engine/scene/Ref.h"
#include "vfx/Fwd.h"

namespace tf {

class VFXLights {
 public:
  VFXLights() = delete;

  // The registered lights; a destroyed light reads as an empty entry.
  static std::vector<Ref<VFXLight>>& Lights();
  // Appends the light (duplicates are not tested).
  static void Add(VFXLight* light);
  // Removes the first occurrence of the light.
  static void Remove(VFXLight* light);
};

}  // namespace tf
