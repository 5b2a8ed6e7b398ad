/*
 * Holds the light list in a function-local static, built on the first call, so it exists whenever
 * a light registers.
 */
#include "vfx/VFXLights.h"

#include <algorithm>

#include "vfx/VFXLight.h"

namespace tf {

std::vector<Ref<VFXLight>>& VFXLights::Lights() {
  static std::vector<Ref<VFXLight>> lights;
  return lights;
}

void VFXLights::Add(VFXLight* light) {
  Lights().push_back(Ref<VFXLight>(light));
}

void VFXLights::Remove(VFXLight* light) {
  std::vector<Ref<VFXLight>>& lights = Lights();
  auto it = std::find_if(lights.begin(), lights.end(),
                         [light](const Ref<VFXLight>& r) { return r.get() == light; });
  // Lights after the erased one move down one index.
  if (it != lights.end()) lights.erase(it);
}

}  // namespace tf
