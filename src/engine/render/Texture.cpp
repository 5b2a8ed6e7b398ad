/*
 * Moves a texture's storage through its life: DeviceId makes it or refreshes it, and
 * ReleaseStorage hands it back to the device that made it. A texture has storage on one device at
 * a time, so a request from a second device drops the first one's. Only the latest refusing device
 * is remembered.
 */
#include "engine/render/Texture.h"

#include "engine/render/RenderDevice.h"

namespace tf {

Texture::~Texture() {
  ReleaseStorage();
}

RenderDevice* Texture::storageDevice() const {
  return storageId_ != 0 ? storageDevice_.lock().get() : nullptr;
}

DeviceTextureId Texture::EnsureStorage(RenderDevice& device) {
  if (storageDevice() == &device) return storageId_;
  ReleaseStorage();  // storage on another device is of no use here
  if (RefusedBy(device)) return 0;
  storageId_ = CreateStorage(device);
  storageDevice_ = storageId_ ? device.handle() : std::weak_ptr<RenderDevice>();
  if (!storageId_) refusedBy_ = device.handle();
  return storageId_;
}

bool Texture::RefusedBy(const RenderDevice& device) const {
  return refusedBy_.lock().get() == &device;
}

DeviceTextureId Texture::DeviceId(RenderDevice& device) {
  // Noted before EnsureStorage runs, since storage made by this very call needs no refresh.
  const bool existed = storageDevice() == &device;
  const DeviceTextureId id = EnsureStorage(device);
  if (existed && id) RefreshStorage(device, id);
  return id;
}

void Texture::ReleaseStorage() {
  if (storageId_ == 0) return;
  if (RenderDevice* d = storageDevice()) d->ReleaseTexture(storageId_);
  storageId_ = 0;
  storageDevice_.reset();
}

}  // namespace tf
