/*
 * Creates a render texture's storage on the current device and tracks the engine's active target.
 * Create() checks the device, the size and an earlier refusal before it asks for storage.
 * SetActive() records the target in the RenderBinding, which shares ownership, and then tells the
 * bound device.
 */
#include "engine/render/RenderTexture.h"

#include "core/Log.h"
#include "engine/render/RenderDevice.h"

namespace tf {

RenderTexture::RenderTexture(const RenderTextureDescriptor& descriptor) : desc_(descriptor) {}

RenderTexture::RenderTexture(int width, int height, int depthBufferBits, RenderTextureFormat format)
    : desc_(width, height, format, depthBufferBits) {}

RenderTexture::~RenderTexture() {
  // The device holding the storage need not be the current one, so both are asked. Each keeps its
  // target as a raw pointer, which would dangle after this.
  for (RenderDevice* d : {storageDevice(), RenderDevice::Current()})
    if (d && d->renderTarget() == this) d->SetRenderTarget(nullptr);
}

bool RenderTexture::Create() {
  RenderDevice* device = RenderDevice::Current();
  if (!device) {
    Log::Error("RenderTexture {}: no render device to create it on", name);
    return false;
  }
  if (desc_.width <= 0 || desc_.height <= 0) {
    Log::Error("RenderTexture {}: cannot create a {}x{} texture", name, desc_.width, desc_.height);
    return false;
  }
  if (RefusedBy(*device)) return false;  // said once already, when the device refused
  return EnsureStorage(*device) != 0;
}

void RenderTexture::Release() {
  ReleaseStorage();
}

DeviceTextureId RenderTexture::CreateStorage(RenderDevice& device) {
  // Zero is the id for refused, so a 0x256 texture never reaches the device.
  if (desc_.width <= 0 || desc_.height <= 0) return 0;
  return device.CreateRenderTexture(*this);
}

const std::shared_ptr<RenderTexture>& RenderTexture::active() {
  // The function returns a reference, so the null it hands out must outlive the call.
  static const std::shared_ptr<RenderTexture> kNone;
  const ServiceStore* engine = CurrentContext().engine;
  const RenderBinding* binding = engine ? engine->Find<RenderBinding>() : nullptr;
  return binding ? binding->activeTarget : kNone;
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target) {
  ServiceStore* engine = CurrentContext().engine;
  if (!engine) {
    if (target)
      Log::Error("RenderTexture {}: no engine to make it the active target of", target->name);
    return;
  }
  RenderBinding& binding = engine->Get<RenderBinding>();
  binding.activeTarget = std::move(target);
  // The pointer comes from the binding because the move above left the argument empty.
  if (RenderDevice* device = binding.device.lock().get())
    device->SetRenderTarget(binding.activeTarget.get());
}

}  // namespace tf
