#pragma once
// SceneRenderer: the render phase of the frame, drawing the scene through its cameras (so it
// sits above both the render and the cameras libraries). Each frame it renders every camera with a
// target texture into its texture, then the cameras that show on the screen (the main camera),
// then presents the scene (RenderDevice::PresentScene) and runs the UI hook, all on one device.
// Before the views, when the key light (the first directional light) casts shadows, it draws
// the frame's one shadow map, fitted to what the main camera sees (ShadowFit.h): the enabled
// renderers with castShadows on active objects that the main camera's layers show, in opaque
// queues. Each renderer's receiveShadows goes to the device before it draws.
//
//   NullRenderDevice device;            // or the OpenGL device
//   SceneRenderer renderer(engine, device);
//   renderer.SetUIHook([&](RenderDevice& d) { ui.Draw(d); });
//
// Per camera: the target is bound, cleared as the camera asks, and the enabled renderers and
// particle systems on active objects of the engine's scene whose layer the camera sees are
// drawn in material queue order. Within an opaque queue (below kFirstBlendedQueue) renderers go
// nearest first, by the centre of their bounds along the view direction, so hidden surfaces
// are rejected by the depth test instead of being shaded and then covered; within a blended
// queue (and among equals) the order is the enabling order. Afterwards the target goes back to
// RenderTexture::active(), so game code's own target survives the frame.
#include <functional>
#include <memory>
#include <vector>

#include "core/Color.h"
#include "engine/loop/Engine.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"

namespace tf {

// One camera's view as the scene renderer draws it.
struct RenderView {
  CameraData camera;
  std::shared_ptr<RenderTexture> target;  // null: the screen
  bool clearColor = true;
  bool clearDepth = true;
  Color background = colors::black;
  uint32_t cullingMask = ~0u;
};

class SceneRenderer {
 public:
  // Queues from here up blend over what is behind them, so their order is kept as enabled.
  static constexpr int kFirstBlendedQueue = 2500;

  // Binds device into the engine's services (RenderDevice::Current() while the engine is
  // current, until the device goes) and hooks the engine's render phase. The renderer must
  // outlive the engine's frames or be destroyed first (its hook then does nothing).
  SceneRenderer(Engine& engine, RenderDevice& device);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  RenderDevice& device() { return device_; }
  using UIHook = std::function<void(RenderDevice&)>;
  void SetUIHook(UIHook hook) { ui_ = std::move(hook); }

  // One frame's rendering; the engine's render phase calls it.
  void RenderFrame();
  // Renders one view now (tools and tests).
  void RenderView(const struct RenderView& view);
  // Draws the key light's shadow map for the given view of the screen; false when there is
  // none this frame (no key light with shadows, no casters in view, or a device without
  // shadows).
  bool RenderShadowMap(const struct RenderView& screen);

 private:
  Scene& scene_;
  const RenderLists& lists_;  // the scene's: only its own renderers, lights and particles
  RenderDevice& device_;
  UIHook ui_;
  std::shared_ptr<SceneRenderer*> self_;
  struct Item {
    int queue;
    int order;
    float depth;  // along the view direction; 0 in blended queues
    const void* what;
    bool particles;
  };
  std::vector<Item> items_;               // reused every view
  std::vector<LightData> lights_;         // reused every frame
  std::vector<struct RenderView> views_;  // reused every frame
  std::vector<const Renderer*> casters_;  // reused every frame
};

// The cameras of a scene as views, in render order (targets first), into a list the caller
// keeps (no allocation once it has grown).
void CollectCameraViews(Scene& scene, std::vector<RenderView>& views);

}  // namespace tf
