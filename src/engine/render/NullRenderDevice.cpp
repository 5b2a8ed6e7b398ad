/*
 * Keeps books in place of a GPU. Target changes, clears and draws append a Command stamped with
 * target_, so SetRenderTarget must come before the calls meant for that target. A colour clear
 * also stores its colour for the target, and ReadPixels fills its whole result from that; draws
 * never alter it. Commands and live_ hold plain pointers and keep nothing alive.
 */
#include "engine/render/NullRenderDevice.h"

#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace tf {

NullRenderDevice::NullRenderDevice(int screenWidth, int screenHeight)
    : width_(screenWidth), height_(screenHeight) {}

DeviceTextureId NullRenderDevice::CreateTexture(const Texture2D& texture) {
  ++created_;
  // Both kinds of texture take ids from this one counter, and a released id is not handed out
  // again.
  const DeviceTextureId id = nextId_++;
  live_[id] = &texture;
  return id;
}

void NullRenderDevice::UpdateTexture(DeviceTextureId, const Texture2D&) {
  ++updates_;
}

DeviceTextureId NullRenderDevice::CreateRenderTexture(const RenderTexture& texture) {
  ++created_;
  ++renderCreated_;
  const DeviceTextureId id = nextId_++;
  live_[id] = &texture;
  return id;
}

void NullRenderDevice::ReleaseTexture(DeviceTextureId id) {
  if (auto it = live_.find(id); it != live_.end()) {
    // The cast reads the texture through the stored pointer, so it must still exist here. Dropping
    // its colour keeps a later target at the same address from inheriting it.
    if (auto* rt = dynamic_cast<const RenderTexture*>(it->second)) contents_.erase(rt);
    live_.erase(it);
  }
}

void NullRenderDevice::UploadMesh(const Mesh&) {}

void NullRenderDevice::SetRenderTarget(RenderTexture* target) {
  if (target) target->DeviceId(*this);  // a target gets its storage when first bound
  target_ = target;
  Command c;
  c.op = Op::SetTarget;
  c.target = target;
  commands_.push_back(c);
}

void NullRenderDevice::Clear(bool clearDepth, bool clearColor, Color color, float) {
  Command c;
  c.op = Op::Clear;
  c.target = target_;
  c.clearDepth = clearDepth;
  c.clearColor = clearColor;
  c.color = color;
  commands_.push_back(c);
  // A depth-only clear is logged but leaves the stored colour as it was.
  if (!clearColor) return;
  if (target_) {
    contents_[target_] = color;
  } else {
    screenContents_ = color;
  }
}

void NullRenderDevice::DrawMesh(const Mesh& mesh, const Material& material,
                                const Mat4& localToWorld) {
  Command c;
  c.op = Op::DrawMesh;
  c.target = target_;
  c.mesh = &mesh;
  c.material = &material;
  c.matrix = localToWorld;
  c.feedback = target_ && material.SamplesTexture(target_);
  // Asking for the ids lets textures get their storage at the draw, so the creation counts include
  // them.
  for (const auto& t : material.textures())
    if (t.value) t.value->DeviceId(*this);
  commands_.push_back(c);
}

void NullRenderDevice::DrawParticles(const ParticleSystem& system, const Material& material) {
  Command c;
  c.op = Op::DrawParticles;
  c.target = target_;
  c.material = &material;
  c.particles = &system;
  c.particleCount = system.particleCount();
  c.feedback = target_ && material.SamplesTexture(target_);
  commands_.push_back(c);
}

void NullRenderDevice::DrawUi(const UiBatch& batch) {
  Command c;
  c.op = Op::DrawUi;
  c.target = target_;
  c.uiCommands = static_cast<int>(batch.commands.size());
  // A quad is two triangles, six indices: 12 indices count as 2 quads.
  c.uiQuads = static_cast<int>(batch.indices.size() / 6);
  commands_.push_back(c);
}

bool NullRenderDevice::ReadPixels(int x, int y, int w, int h, std::vector<uint8_t>& rgba) {
  const int tw = target_ ? target_->width() : width_;
  const int th = target_ ? target_->height() : height_;
  // The rectangle must lie wholly inside the target: at width 1280, x = 1279 with w = 1 passes and
  // w = 2 fails. On failure rgba is untouched.
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > tw || y + h > th) return false;
  Color c = screenContents_;
  if (target_) {
    auto it = contents_.find(target_);
    // A target with no colour clear yet reads as colors::clear.
    c = it == contents_.end() ? colors::clear : it->second;
  }
  // Rounds to nearest: 0.5 * 255 = 127.5 becomes 128.
  const uint8_t px[4] = {static_cast<uint8_t>(std::lround(Clamp01(c.r) * 255)),
                         static_cast<uint8_t>(std::lround(Clamp01(c.g) * 255)),
                         static_cast<uint8_t>(std::lround(Clamp01(c.b) * 255)),
                         static_cast<uint8_t>(std::lround(Clamp01(c.a) * 255))};
  rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (size_t i = 0; i < rgba.size(); i += 4)
    for (int k = 0; k < 4; ++k)
      rgba[i + static_cast<size_t>(k)] = px[k];
  return true;
}

// Returns copies in recorded order, so the result outlasts ClearLog, though the pointers inside
// still need their objects alive.
std::vector<NullRenderDevice::Command> NullRenderDevice::Commands(Op op) const {
  std::vector<Command> out;
  for (const Command& c : commands_)
    if (c.op == op) out.push_back(c);
  return out;
}

}  // namespace tf
