#include "app/Registration.h"

namespace tf {

void RegisterAllComponents() {
  // The engine's own components need no names yet. Each game folder (flow, unpack, assembly,
  // paint, shop, ui, vfx, behaviours) adds one call here to the function that registers its
  // types, e.g. RegisterPaintComponents(), so every executable sees the same set.
}

}  // namespace tf
