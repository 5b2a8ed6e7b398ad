#pragma once
// RenderTexture: a texture cameras and the device draw into, made from a descriptor.
//
//   auto buffer = std::make_shared<RenderTexture>(Settings::GetSDFBufferSettings());
//   buffer->Create();                   // storage on the device now, not on first use
//   RenderTexture::SetActive(buffer);   // later draws and clears go into it
//   GL::Clear(true, true, colors::clear);
//   RenderTexture::SetActive(nullptr);  // back to the screen
#include <memory>

#include "engine/render/RenderTextureDescriptor.h"
#include "engine/render/Texture.h"

namespace tf {

class RenderTexture final : public Texture {
 public:
  explicit RenderTexture(const RenderTextureDescriptor& descriptor);
  RenderTexture(int width, int height, int depthBufferBits,
                RenderTextureFormat format = RenderTextureFormat::ARGB32);
  // A texture going away while it is a device's target leaves the screen as the target.
  ~RenderTexture() override;

  int width() const override { return desc_.width; }
  int height() const override { return desc_.height; }
  // A copy of the format this texture was made with, every field included.
  RenderTextureDescriptor descriptor() const { return desc_; }

  // Makes the storage on the current render device at once. False (with a logged error) when
  // there is no device, the size is not positive or the device refuses. Creating a texture
  // that already has storage does nothing and returns true. A device that refused the texture
  // once (logging why) is not asked again: its format never changes, so neither would the
  // answer, and draws with it go on without it rather than log a line every frame.
  bool Create();
  bool IsCreated() const { return hasDeviceStorage(); }
  // Frees the storage; the texture can be created again (drawing into it does so too).
  void Release();

  // The texture later draws and clears go into; null is the screen. It is the current engine's
  // (RenderBinding), so two engines each keep their own; with no engine current it is null and
  // setting one is refused (logged). Setting it tells the engine's device at once.
  static const std::shared_ptr<RenderTexture>& active();
  static void SetActive(std::shared_ptr<RenderTexture> target);

 protected:
  DeviceTextureId CreateStorage(RenderDevice& device) override;

 private:
  RenderTextureDescriptor desc_;
};

}  // namespace tf
