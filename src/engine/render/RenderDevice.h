#pragma once
// RenderDevice: what the rendering model asks of a graphics back end. The OpenGL device draws;
// NullRenderDevice (NullRenderDevice.h) records what a drawing device would have done.
//
// Sections: the current device; frames; storage; targets and clears; camera and lights;
// drawing; reading back.
//
// The device belongs to the engine that draws on it: the scene renderer binds it into its
// engine's services (RenderBinding), and Current() is the device of the current context's
// engine, so two engines with two devices each draw on their own. Code that works with a device
// and no engine (tests, tools) binds one for a while with ScopedRenderDevice. Textures made on a
// device are released on that device through a weak handle to it (handle()), so a texture that
// outlives its device releases nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/UiBatch.h"

#include "core/Color.h"
#include "core/Vec.h"
#include "engine/render/Fwd.h"
#include "engine/render/Texture.h"
#include "engine/scene/Context.h"
#include "engine/scene/ServiceStore.h"

namespace tf {

enum class LightType { Directional, Point, Spot };

// How a device smooths the stair-stepped edges of the scene it draws: off, multisampling with
// 2 or 4 samples per pixel (resolved when the scene is presented), or a post-process pass that
// blends along the edges it finds in the finished picture (FXAA).
enum class Antialiasing { Off, Msaa2, Msaa4, Fxaa };

// A light as the device sees it, in world space.
struct LightData {
  LightType type = LightType::Directional;
  Color color = colors::white;
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;  // degrees, full cone
  Vec3 position{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // where the light shines
  // The key light (the first directional light) only: whether it casts shadows, how much of
  // its light a shadow takes away (0 to 1), how far from the camera shadows reach, the shadow
  // map's size in texels, and the scene's hemispheric ambient (sky: normals up; ground:
  // normals down). Colours are sRGB, as scene data writes them.
  bool shadows = false;
  float shadowStrength = 0.8f;
  float shadowDistance = 12.0f;
  int shadowResolution = 1024;
  Color ambientSky{0.42f, 0.45f, 0.52f, 1.0f};
  Color ambientGround{0.22f, 0.2f, 0.19f, 1.0f};
};

// The key light's shadow map for the frame: world space to the map's clip space (-1 to 1 on
// each axis, depth along the light), the size of one texel in world units, and the map's size.
struct ShadowView {
  Mat4 worldToShadow{1.0f};
  float texelWorld = 0.0f;
  int resolution = 1024;
  float strength = 0.8f;
};

// The camera of the draws that follow.
struct CameraData {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 position{0.0f};
};

class RenderDevice {
 public:
  RenderDevice();
  virtual ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  // --- The current device ---
  // The device bound in the current context's engine; null when no engine is current, none is
  // bound or the bound one is gone.
  static RenderDevice* Current();
  // Binds device (null for none) as the device an engine's services draw on.
  static void Bind(ServiceStore& engineServices, RenderDevice* device);
  // A handle that reads as empty once this device is gone.
  std::weak_ptr<RenderDevice> handle() const { return alive_; }

  // --- Frames ---
  virtual void BeginFrame() = 0;
  virtual void EndFrame() = 0;
  // Size of the screen surface in pixels.
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;

  // --- Storage; ids are the device's own, 0 means refused ---
  virtual DeviceTextureId CreateTexture(const Texture2D& texture) = 0;
  virtual void UpdateTexture(DeviceTextureId id, const Texture2D& texture) = 0;
  virtual DeviceTextureId CreateRenderTexture(const RenderTexture& texture) = 0;
  virtual void ReleaseTexture(DeviceTextureId id) = 0;
  // Makes sure the mesh's current version is on the device (drawing does this by itself).
  virtual void UploadMesh(const Mesh& mesh) = 0;

  // --- Targets and clears ---
  // Later clears and draws go into target (null: the screen).
  virtual void SetRenderTarget(RenderTexture* target) = 0;
  RenderTexture* renderTarget() const { return target_; }
  virtual void Clear(bool clearDepth, bool clearColor, Color color, float depth = 1.0f) = 0;

  // --- Camera and lights of the draws that follow ---
  virtual void SetCamera(const CameraData& camera) = 0;
  virtual void SetLights(const std::vector<LightData>& lights) = 0;

  // --- Shadows ---
  // One shadow map per frame, drawn before the views: BeginShadowPass (false when the device
  // draws no shadows; then no casters are given), a DrawShadowCaster for each caster, and
  // EndShadowPass, after which the frame's lit draws that receive shadows sample it. A frame
  // without a pass draws without shadows.
  virtual bool BeginShadowPass(const ShadowView& view);
  virtual void DrawShadowCaster(const Mesh& mesh, const Mat4& localToWorld);
  virtual void EndShadowPass();
  // Whether the draws that follow receive the shadow (the scene renderer sets it per renderer).
  virtual void SetReceiveShadows(bool receive);

  // --- Drawing ---
  // A material that samples the current target sees the target as it was before the draw.
  virtual void DrawMesh(const Mesh& mesh, const Material& material, const Mat4& localToWorld) = 0;
  // The system's live particles, drawn as camera-facing quads with its material.
  virtual void DrawParticles(const ParticleSystem& system, const Material& material) = 0;
  // The frame's user interface, over everything drawn so far, in command order.
  virtual void DrawUi(const UiBatch& batch) = 0;
  // The scene of this frame is complete: a device that draws the scene into a target of its
  // own (anti-aliased or at a reduced resolution) puts it on the screen now, so what follows
  // (the interface) is drawn at the screen's full resolution. Devices without one do nothing.
  virtual void PresentScene() {}

  // --- Reading back ---
  // RGBA8 pixels of a rectangle of the current target, bottom row first; false when the
  // rectangle is outside it.
  virtual bool ReadPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) = 0;

 protected:
  RenderTexture* target_ = nullptr;

 private:
  // Owns nothing (its deleter does nothing): what handles watch to see the device go.
  std::shared_ptr<RenderDevice> alive_;
};

// What an engine keeps of rendering among its services: the device it draws on and the render
// texture game code has made active (RenderTexture::SetActive).
struct RenderBinding {
  std::weak_ptr<RenderDevice> device;
  std::shared_ptr<RenderTexture> activeTarget;
};

// Binds a device for a scope and restores the earlier binding afterwards: into the current
// engine's services when an engine is current, else into a small context of its own (the
// current scene, if any, with services that hold only the binding).
class ScopedRenderDevice {
 public:
  explicit ScopedRenderDevice(RenderDevice& device);
  ~ScopedRenderDevice();
  ScopedRenderDevice(const ScopedRenderDevice&) = delete;
  ScopedRenderDevice& operator=(const ScopedRenderDevice&) = delete;

 private:
  std::unique_ptr<ServiceStore> own_;  // the services of its own context, when it made one
  std::optional<ContextScope> scope_;
  ServiceStore* services_;
  std::weak_ptr<RenderDevice> previous_;
};

}  // namespace tf
