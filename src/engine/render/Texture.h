#pragma once
// Texture: what every texture shares (size, sampling modes, name) and the bookkeeping of its
// storage on a render device. Storage is made on the device that asks for it (lazily, when a
// device first draws with the texture, or at once through RenderTexture::Create) and released
// on that same device when the texture goes away; a texture that outlives its device releases
// nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Fwd.h"

namespace tf {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror, MirrorOnce };

// A device's name for a texture's storage; 0 is "none".
using DeviceTextureId = uint32_t;

class Texture {
 public:
  Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  virtual ~Texture();

  virtual int width() const = 0;
  virtual int height() const = 0;

  std::string name;
  // The file it was loaded from, relative to the assets folder; empty for textures made in code.
  std::string assetPath;
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;

  // The texture's storage on device, made (or brought up to date with its pixels) as needed.
  // Devices call this when they bind the texture.
  DeviceTextureId DeviceId(RenderDevice& device);
  // True when the texture has storage on a device that still exists.
  bool hasDeviceStorage() const { return storageDevice() != nullptr; }
  // The device refused to make this texture's storage (and said why, once). It is not asked
  // again: a texture's size and format never change, so neither would the answer, and draws
  // with it go on without it rather than log a line every frame.
  bool RefusedBy(const RenderDevice& device) const;

 protected:
  // Makes the storage on device; 0 when the device refused.
  virtual DeviceTextureId CreateStorage(RenderDevice& device) = 0;
  // Brings existing storage up to date (Texture2D uploads changed pixels).
  virtual void RefreshStorage(RenderDevice&, DeviceTextureId) {}
  DeviceTextureId EnsureStorage(RenderDevice& device);
  void ReleaseStorage();
  // The device holding the storage; null when there is none or the device is gone.
  RenderDevice* storageDevice() const;

 private:
  std::weak_ptr<RenderDevice> storageDevice_;
  DeviceTextureId storageId_ = 0;
  std::weak_ptr<RenderDevice> refusedBy_;  // the device that could not make the storage
};

}  // namespace tf
