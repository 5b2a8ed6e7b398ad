#include "engine/render/RenderDevice.h"

#include <algorithm>

namespace tf {

namespace {
RenderDevice* gCurrent = nullptr;
uint64_t gNextSerial = 1;
// Never freed: textures held in statics are released during exit, after any ordinary static
// would be gone.
std::vector<RenderDevice*>& Live() {
  static auto* live = new std::vector<RenderDevice*>();
  return *live;
}
}  // namespace

RenderDevice::RenderDevice() : serial_(gNextSerial++) {
  Live().push_back(this);
}

RenderDevice::~RenderDevice() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (gCurrent == this) gCurrent = nullptr;
}

RenderDevice* RenderDevice::Current() {
  return gCurrent;
}

void RenderDevice::SetCurrent(RenderDevice* device) {
  gCurrent = device;
}

RenderDevice* RenderDevice::FromSerial(uint64_t serial) {
  for (RenderDevice* d : Live())
    if (d->serial() == serial) return d;
  return nullptr;
}

}  // namespace tf
