// Texture2D: pixel access, decoding through stb_image, the asset cache and built-ins.
#include "engine/render/Texture2D.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "core/FileRead.h"
#include "core/Log.h"
#include "engine/data/AssetStore.h"
#include "engine/render/RenderDevice.h"

namespace tf {

namespace {
uint8_t ToByte(float v) {
  // lround rounds halves away from zero: 0.5 gives 127.5 and is stored as 128, where a bare cast
  // would cut it to 127.
  return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

std::shared_ptr<Texture2D> MakeBuiltin(const char* name, Color c) {
  auto t = std::make_shared<Texture2D>(4, 4);
  t->name = name;
  t->Fill(c);
  return t;
}

// Reads the image at path for the store's cache.
std::shared_ptr<const Texture2D> ReadImageAsset(const AssetStore& store, const std::string& path,
                                                std::string& error) {
  if (const std::string why = AssetStore::CheckRelativePath(path); !why.empty()) {
    error = "not a safe relative path (" + why + ")";
    return nullptr;
  }
  std::string bytes;
  if (!store.ReadText(path, bytes, error)) {
    if (error == "file not found") error = "image file not found";
    return nullptr;
  }
  // Passing error keeps Decode from logging, so a failure travels back through the store and Load
  // logs it once with the path.
  auto tex =
      Texture2D::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path, &error);
  if (tex) tex->assetPath = path;
  return tex;
}
}  // namespace

// The pixel count is computed from the clamped members, which works because width_ and height_ are
// declared before pixels_. Widening to size_t first keeps the product out of int range limits; a
// 4x4 image takes 64 bytes.
Texture2D::Texture2D(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

Color Texture2D::GetPixel(int x, int y) const {
  // Once released, pixels_ is empty and no index into it is valid, so this test must come before
  // the lookup.
  if (pixelsReleased_) return {0.0f, 0.0f, 0.0f, 0.0f};
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // Four bytes per pixel, rows stored one after another: in an image 4 wide, pixel (1, 2) starts
  // at byte (2 * 4 + 1) * 4 = 36.
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color c) {
  // Unlike GetPixel, coordinates outside the image are ignored rather than clamped, so drawing
  // past an edge doesn't smear onto it.
  if (pixelsReleased_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

void Texture2D::Fill(Color c) {
  const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  // After a release pixels_ has size 0, so the loop body never runs.
  for (size_t i = 0; i < pixels_.size(); i += 4)
    std::memcpy(&pixels_[i], px, 4);
}

// Raising the version is what makes RefreshStorage upload; pixel edits alone leave it unchanged
// and stay in memory. Without live storage nothing is sent here, and the first DeviceId call
// creates it from the current pixels.
void Texture2D::Apply() {
  ++version_;
  if (RenderDevice* d = storageDevice()) DeviceId(*d);
}

DeviceTextureId Texture2D::CreateStorage(RenderDevice& device) {
  uploadedVersion_ = version_;
  if (pixelsReleased_) {
    Log::Warning(
        "Texture \"{}\": its pixels were let go once on a device, so another device "
        "gets it transparent",
        name);
    // The released buffer is empty, so it is refilled at full size before the device is given this
    // texture.
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  }
  const DeviceTextureId id = device.CreateTexture(*this);
  // Pixels are let go only after the device accepted them; a refusal keeps them in memory.
  if (id) ReleasePixelsIfDeviceOnly();
  return id;
}

void Texture2D::RefreshStorage(RenderDevice& device, DeviceTextureId id) {
  // DeviceId comes here on each call that finds existing storage, so matching versions make
  // repeated draws cost no upload. Released pixels leave nothing to send, even if Apply raised the
  // version since.
  if (uploadedVersion_ == version_ || pixelsReleased_) return;
  uploadedVersion_ = version_;
  device.UpdateTexture(id, *this);
  ReleasePixelsIfDeviceOnly();
}

void Texture2D::ReleasePixelsIfDeviceOnly() {
  if (!deviceOnly_) return;
  // Swapping with an empty temporary frees the memory at once; clear() would keep the capacity
  // allocated.
  std::vector<uint8_t>().swap(pixels_);
  pixelsReleased_ = true;
}

std::shared_ptr<Texture2D> Texture2D::Decode(const uint8_t* data, size_t size,
                                             std::string_view source, std::string* error) {
  const auto refuse = [&](const std::string& why) {
    if (error) {
      *error = why;
    } else {
      Log::Error("{}: {}", source, why);
    }
    return nullptr;
  };
  // stb_image takes the length as an int, so a larger size has to be refused before the cast
  // below.
  if (size > static_cast<size_t>(INT_MAX)) return refuse("the image file is too large");
  const int bytes = static_cast<int>(size);
  // The header's size is checked before any pixel is decoded: a small file may declare an
  // image that would take gigabytes.
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, bytes, &w, &h, &channels))
    return refuse(Format("cannot decode image ({})", stbi_failure_reason()));
  // With both sides capped at 8192, the decoded RGBA image is at most 8192 * 8192 * 4 bytes, or
  // 256 MiB.
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
    return refuse(
        Format("the image is {}x{} pixels; textures are at most {} on a side", w, h, kMaxSide));
  }
  // The final 4 asks stb_image for RGBA whatever the file holds, which the row size and copy below
  // rely on; channels still reports the file's own count.
  stbi_uc* img = stbi_load_from_memory(data, bytes, &w, &h, &channels, 4);
  if (!img) return refuse(Format("cannot decode image ({})", stbi_failure_reason()));
  auto tex = std::make_shared<Texture2D>(w, h);
  tex->name = std::string(source);
  // stb gives the top row first; the engine keeps the bottom row first.
  const size_t row = static_cast<size_t>(w) * 4;
  // For h = 3, destination rows 0, 1 and 2 come from source rows 2, 1 and 0.
  for (int y = 0; y < h; ++y)
    std::memcpy(&tex->pixels_[static_cast<size_t>(y) * row],
                img + static_cast<size_t>(h - 1 - y) * row, row);
  stbi_image_free(img);
  return tex;
}

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::string& path) {
  std::string bytes, error;
  if (!ReadRegularFile(path, bytes, error)) {
    Log::Error("{}: {}", path, error == "file not found" ? "image file not found" : error);
    return nullptr;
  }
  return Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path);
}

std::shared_ptr<Texture2D> Texture2D::Load(const AssetStore& store, std::string_view relativePath) {
  const std::string path(relativePath);
  std::string error;
  // The store runs ReadImageAsset when it has to read the image; callers share one texture, so a
  // pixel changed through one pointer shows for the others.
  auto tex = store.LoadOnce<Texture2D>(path, &ReadImageAsset, error);
  if (!tex) Log::Error("{}: {}", path, error);
  // Shared images are handed out mutable, as scene data hands out its assets.
  return std::const_pointer_cast<Texture2D>(tex);
}

std::shared_ptr<Texture2D> Texture2D::Load(std::string_view relativePath) {
  if (const AssetStore* store = AssetStore::Current()) return Load(*store, relativePath);
  Log::Error("{}: no engine is current to load the image through", relativePath);
  return nullptr;
}

const std::shared_ptr<Texture2D>& Texture2D::white() {
  // Built on the first call and shared from then on, so painting on a built-in changes it for
  // every user.
  static const std::shared_ptr<Texture2D> t = MakeBuiltin("white", colors::white);
  return t;
}
const std::shared_ptr<Texture2D>& Texture2D::black() {
  static const std::shared_ptr<Texture2D> t = MakeBuiltin("black", colors::black);
  return t;
}
const std::shared_ptr<Texture2D>& Texture2D::gray() {
  static const std::shared_ptr<Texture2D> t = MakeBuiltin("gray", colors::gray);
  return t;
}
const std::shared_ptr<Texture2D>& Texture2D::Builtin(DefaultTexture which) {
  switch (which) {
    case DefaultTexture::Black:
      return black();
    case DefaultTexture::Gray:
      return gray();
    case DefaultTexture::White:
      break;
  }
  // White ends up here, as does a value outside the enum, so the result always refers to a real
  // texture.
  return white();
}

}  // namespace tf
