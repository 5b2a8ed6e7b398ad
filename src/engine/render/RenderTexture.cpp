/*
 * Manages a drawable texture's device storage and the one active target shared by the whole
 * program. Storage requests end in CreateStorage, while SetActive records the target and passes it
 * to the current device.
 */
#include "engine/render/RenderTexture.h"

#include "core/Log.h"
#include "engine/render/RenderDevice.h"

namespace tf {

namespace {
// Holding a shared_ptr keeps the active target alive until SetActive replaces it.
std::shared_ptr<RenderTexture>& ActiveStorage() {
  static std::shared_ptr<RenderTexture> active;
  return active;
}
}  // namespace

RenderTexture::RenderTexture(const RenderTextureDescriptor& descriptor) : desc_(descriptor) {}

RenderTexture::RenderTexture(int width, int height, int depthBufferBits, RenderTextureFormat format)
    : desc_(width, height, format, depthBufferBits) {}

RenderTexture::~RenderTexture() {
  // The device holds a raw pointer, which would dangle if it still named this texture.
  if (RenderDevice* d = RenderDevice::Current(); d && d->renderTarget() == this)
    d->SetRenderTarget(nullptr);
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
  return EnsureStorage(*device) != 0;
}

void RenderTexture::Release() {
  ReleaseStorage();
}

DeviceTextureId RenderTexture::CreateStorage(RenderDevice& device) {
  // Repeated from Create because storage can also be made on first use; 0 means refused.
  if (desc_.width <= 0 || desc_.height <= 0) return 0;
  return device.CreateRenderTexture(*this);
}

const std::shared_ptr<RenderTexture>& RenderTexture::active() {
  return ActiveStorage();
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target) {
  // Stored first, so the raw pointer given to the device has an owner.
  ActiveStorage() = std::move(target);
  if (RenderDevice* device = RenderDevice::Current())
    device->SetRenderTarget(ActiveStorage().get());
}

}  // namespace tf
