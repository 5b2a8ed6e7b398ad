#pragma once
// NullRenderDevice: a device that draws nothing and records what a drawing device would have
// done (storage made and released, targets, clears, draws), for behaviour tests and headless
// runs without a GPU. Reading pixels back gives the colour the target was last cleared to.
#include <map>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace tf {

class NullRenderDevice : public RenderDevice {
 public:
  enum class Op { SetTarget, Clear, DrawMesh, DrawParticles, DrawUi };
  struct Command {
    Op op = Op::SetTarget;
    const RenderTexture* target = nullptr;  // the target at the time (null: the screen)
    // Clear
    bool clearDepth = false;
    bool clearColor = false;
    Color color;
    // DrawMesh / DrawParticles
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    const ParticleSystem* particles = nullptr;
    int particleCount = 0;
    // DrawUi: the number of UI draw commands and quads
    int uiCommands = 0;
    int uiQuads = 0;
    Mat4 matrix{1.0f};
    // The material samples the texture it is drawn into.
    bool feedback = false;
  };

  explicit NullRenderDevice(int screenWidth = 1280, int screenHeight = 720);

  void BeginFrame() override { ++frames_; }
  void EndFrame() override {}
  int screenWidth() const override { return width_; }
  int screenHeight() const override { return height_; }

  DeviceTextureId CreateTexture(const Texture2D& texture) override;
  void UpdateTexture(DeviceTextureId id, const Texture2D& texture) override;
  DeviceTextureId CreateRenderTexture(const RenderTexture& texture) override;
  void ReleaseTexture(DeviceTextureId id) override;
  void UploadMesh(const Mesh& mesh) override;

  void SetRenderTarget(RenderTexture* target) override;
  void Clear(bool clearDepth, bool clearColor, Color color, float depth = 1.0f) override;
  void SetCamera(const CameraData& camera) override { camera_ = camera; }
  void SetLights(const std::vector<LightData>& lights) override { lights_ = lights; }
  void DrawMesh(const Mesh& mesh, const Material& material, const Mat4& localToWorld) override;
  void DrawParticles(const ParticleSystem& system, const Material& material) override;
  void DrawUi(const UiBatch& batch) override;
  bool ReadPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) override;

  // --- What was recorded ---
  const std::vector<Command>& commands() const { return commands_; }
  std::vector<Command> Commands(Op op) const;
  void ClearLog() { commands_.clear(); }
  int frames() const { return frames_; }
  // Storage made so far and storage still held.
  int texturesCreated() const { return created_; }
  int renderTexturesCreated() const { return renderCreated_; }
  int liveTextures() const { return static_cast<int>(live_.size()); }
  int textureUpdates() const { return updates_; }
  const CameraData& camera() const { return camera_; }
  const std::vector<LightData>& lights() const { return lights_; }

 private:
  int width_, height_;
  int frames_ = 0;
  int created_ = 0, renderCreated_ = 0, updates_ = 0;
  DeviceTextureId nextId_ = 1;
  std::map<DeviceTextureId, const Texture*> live_;
  std::map<const RenderTexture*, Color> contents_;  // last clear colour per target
  Color screenContents_ = colors::clear;
  CameraData camera_;
  std::vector<LightData> lights_;
  std::vector<Command> commands_;
};

}  // namespace tf
