#pragma once
// Texture2D: an RGBA8 image in memory, uploaded to the device on Apply (or when first drawn).
// Row 0 is the bottom row, as everywhere in the engine (pixel (0, 0) is the bottom-left).
// Built-in 4x4 textures "white", "black" and "gray" serve as defaults of texture properties.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace tf {

class AssetStore;

class Texture2D final : public Texture {
 public:
  // A width x height image of transparent black; sizes below 1 become 1.
  Texture2D(int width, int height);

  int width() const override { return width_; }
  int height() const override { return height_; }

  // Coordinates outside the image are clamped to its edge.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  // Fills the whole image.
  void Fill(Color c);
  // Sends the pixel changes to the device (now to the device holding its storage, else on first
  // use).
  void Apply();
  // From now on the image lives on the device only: the pixels in memory are let go as soon as
  // they are uploaded (for images nothing reads back, such as a painted part's baked paint).
  // After that GetPixel reads transparent black and SetPixel/Fill do nothing; storage made again
  // on another device holds transparent black, with a warning naming the texture.
  void KeepOnDeviceOnly() { deviceOnly_ = true; }
  // True once the pixels have been let go.
  bool pixelsReleased() const { return pixelsReleased_; }
  // Bottom row first, four bytes per pixel.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& mutablePixels() { return pixels_; }
  // Grows by one with each Apply; devices compare it to what they uploaded.
  uint64_t version() const { return version_; }

  // Decoded images are at most this many pixels wide and high (checked from the header, before
  // decoding).
  static constexpr int kMaxSide = 8192;
  // Decodes a PNG (or any format stb_image reads) held in memory; null with a logged error
  // naming source when it cannot be decoded or declares a size past kMaxSide.
  // The message goes to error when given, else to the log.
  static std::shared_ptr<Texture2D> Decode(const uint8_t* data, size_t size,
                                           std::string_view source, std::string* error = nullptr);
  // Reads an image file at a path inside the store's folder, once per store (later calls share
  // it). Null, with a logged error naming the file, when it cannot be read or decoded.
  static std::shared_ptr<Texture2D> Load(const AssetStore& store, std::string_view relativePath);
  // The same through the run's store (AssetStore::Current()); null, logged, with no engine.
  static std::shared_ptr<Texture2D> Load(std::string_view relativePath);
  // Reads an image file from anywhere (tools and tests).
  static std::shared_ptr<Texture2D> LoadFile(const std::string& path);

  static const std::shared_ptr<Texture2D>& white();
  static const std::shared_ptr<Texture2D>& black();
  static const std::shared_ptr<Texture2D>& gray();
  static const std::shared_ptr<Texture2D>& Builtin(DefaultTexture which);

 protected:
  DeviceTextureId CreateStorage(RenderDevice& device) override;
  void RefreshStorage(RenderDevice& device, DeviceTextureId id) override;

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 0;
  uint64_t uploadedVersion_ = 0;
  bool deviceOnly_ = false;
  bool pixelsReleased_ = false;
  void ReleasePixelsIfDeviceOnly();
};

}  // namespace tf
