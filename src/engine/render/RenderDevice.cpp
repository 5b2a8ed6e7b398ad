/*
 * Finds and swaps the device that an engine's services hold in a RenderBinding. The binding keeps
 * a weak handle, so a destroyed device reads as null. ScopedRenderDevice replaces the handle and
 * puts the earlier one back.
 */
#include "engine/render/RenderDevice.h"

namespace tf {

// The empty deleter lets a shared_ptr point at this without owning it; its weak handles expire
// when the member dies with the device.
RenderDevice::RenderDevice() : alive_(this, [](RenderDevice*) {}) {}

RenderDevice::~RenderDevice() = default;

RenderDevice* RenderDevice::Current() {
  const ServiceStore* engine = CurrentContext().engine;
  const RenderBinding* binding = engine ? engine->Find<RenderBinding>() : nullptr;
  return binding ? binding->device.lock().get() : nullptr;
}

void RenderDevice::Bind(ServiceStore& engineServices, RenderDevice* device) {
  engineServices.Get<RenderBinding>().device =
      device ? device->handle() : std::weak_ptr<RenderDevice>();
}

ScopedRenderDevice::ScopedRenderDevice(RenderDevice& device) {
  services_ = CurrentContext().engine;
  if (!services_) {
    own_ = std::make_unique<ServiceStore>();
    services_ = own_.get();
    // Makes the private store current, so that Current() finds the binding placed in it below.
    scope_.emplace(Context{CurrentContext().scene, services_});
  }
  RenderBinding& binding = services_->Get<RenderBinding>();
  previous_ = binding.device;
  binding.device = device.handle();
}

// A device without shadows draws no shadow map and ignores the casters.
bool RenderDevice::BeginShadowPass(const ShadowView&) {
  return false;
}
void RenderDevice::DrawShadowCaster(const Mesh&, const Mat4&) {}
void RenderDevice::EndShadowPass() {}
void RenderDevice::SetReceiveShadows(bool) {}

ScopedRenderDevice::~ScopedRenderDevice() {
  if (own_) return;  // its context ends with it
  if (RenderBinding* binding = services_->Find<RenderBinding>()) binding->device = previous_;
}

}  // namespace tf
