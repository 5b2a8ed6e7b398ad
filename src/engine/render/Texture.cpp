/*
 * Keeps a texture's storage on one device at a time: a request from another device releases the
 * old storage and makes new.
 */
#include "engine/render/Texture.h"

#include "engine/render/RenderDevice.h"

namespace tf {

Texture::~Texture() {
  ReleaseStorage();
}

DeviceTextureId Texture::EnsureStorage(RenderDevice& device) {
  if (storageId_ != 0 && storageDevice_ == device.serial()) return storageId_;
  ReleaseStorage();  // storage on another device is of no use here
  storageId_ = CreateStorage(device);
  storageDevice_ = storageId_ ? device.serial() : 0;
  return storageId_;
}

DeviceTextureId Texture::DeviceId(RenderDevice& device) {
  // Noted before EnsureStorage, which may create the storage: newly made storage skips the
  // refresh, and storage that was already there goes through it.
  const bool existed = storageId_ != 0 && storageDevice_ == device.serial();
  const DeviceTextureId id = EnsureStorage(device);
  if (existed && id) RefreshStorage(device, id);
  return id;
}

void Texture::ReleaseStorage() {
  if (storageId_ == 0) return;
  if (RenderDevice* d = RenderDevice::FromSerial(storageDevice_)) d->ReleaseTexture(storageId_);
  storageId_ = 0;
  storageDevice_ = 0;
}

}  // namespace tf
