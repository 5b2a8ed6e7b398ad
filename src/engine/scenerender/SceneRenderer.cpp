#include "engine/scenerender/SceneRenderer.h"

#include <algorithm>

#include "engine/render/RenderLists.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scenerender/ShadowFit.h"

namespace tf {

namespace {
bool Sees(uint32_t mask, const Component& c) {
  const int layer = c.object().layer();
  return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}
}  // namespace

SceneRenderer::SceneRenderer(Engine& engine, RenderDevice& device)
    : scene_(engine.scene()),
      lists_(RenderLists::Of(scene_)),
      device_(device),
      self_(std::make_shared<SceneRenderer*>(this)) {
  RenderDevice::Bind(engine.services(), &device_);
  items_.reserve(512);  // room for a full scene's draws, so a view that shows more does not grow it
  std::weak_ptr<SceneRenderer*> weak = self_;
  engine.AddPhaseHook(FramePhase::Render, [weak] {
    if (auto self = weak.lock(); self && *self) (*self)->RenderFrame();
  });
}

SceneRenderer::~SceneRenderer() {
  *self_ = nullptr;
}

void SceneRenderer::RenderFrame() {
  device_.BeginFrame();
  lights_.clear();
  for (const Light* l : lists_.lights())
    lights_.push_back(l->data());
  device_.SetLights(lights_);

  CollectCameraViews(scene_, views_);
  for (const struct RenderView& v : views_) {
    if (v.target) continue;
    RenderShadowMap(v);
    break;
  }
  for (const struct RenderView& v : views_)
    RenderView(v);
  device_.PresentScene();
  device_.SetRenderTarget(RenderTexture::active().get());
  if (ui_) ui_(device_);
  device_.EndFrame();
}

bool SceneRenderer::RenderShadowMap(const struct RenderView& screen) {
  const LightData* key = nullptr;
  for (const LightData& l : lights_) {
    if (l.type != LightType::Directional) continue;
    key = &l;  // the device lights with the first directional light; so does its shadow
    break;
  }
  if (!key || !key->shadows) return false;
  casters_.clear();
  Bounds all;
  for (const Renderer* r : lists_.renderers()) {
    if (!r->castShadows || !Sees(screen.cullingMask, *r)) continue;
    const Material* m = r->sharedMaterial().get();
    if (m && m->renderQueue() >= kFirstBlendedQueue) continue;
    const Bounds b = r->bounds();
    if (casters_.empty()) {
      all = b;
    } else {
      all.Encapsulate(b);
    }
    casters_.push_back(r);
  }
  if (casters_.empty()) return false;
  ShadowView shadow;
  if (!FitShadowView(screen.camera, all, key->direction, key->shadowDistance, key->shadowResolution,
                     shadow))
    return false;
  shadow.strength = key->shadowStrength;
  if (!device_.BeginShadowPass(shadow)) return false;
  for (const Renderer* r : casters_)
    r->RenderShadow(device_);
  device_.EndShadowPass();
  return true;
}

void SceneRenderer::RenderView(const struct RenderView& view) {
  device_.SetRenderTarget(view.target.get());
  // A camera whose target the device could not make (said once, when it refused) draws
  // nothing rather than over the screen.
  if (view.target && view.target->RefusedBy(device_)) return;
  device_.SetCamera(view.camera);
  if (view.clearColor || view.clearDepth)
    device_.Clear(view.clearDepth, view.clearColor, view.background);

  items_.clear();
  int order = 0;
  // Distance along the view direction: the view matrix's third row (the camera looks along
  // its -z in view space).
  const Mat4& v = view.camera.view;
  const Vec4 depthRow{-v[0][2], -v[1][2], -v[2][2], -v[3][2]};
  for (const Renderer* r : lists_.renderers()) {
    if (!Sees(view.cullingMask, *r)) continue;
    const Material* m = r->sharedMaterial().get();
    const int queue = m ? m->renderQueue() : Shader::kQueueOpaque;
    float depth = 0.0f;
    if (queue < kFirstBlendedQueue) {
      const Vec3 c = r->bounds().center;
      depth = depthRow.x * c.x + depthRow.y * c.y + depthRow.z * c.z + depthRow.w;
    }
    items_.push_back({queue, order++, depth, r, false});
  }
  for (const ParticleSystem* p : lists_.particleSystems()) {
    if (!p->material || p->particleCount() == 0) continue;
    if (!Sees(view.cullingMask, *p)) continue;
    items_.push_back({p->material->renderQueue(), order++, 0.0f, p, true});
  }
  // By queue; opaque queues near to far (what is hidden behind nearer surfaces then fails the
  // depth test before it is shaded), blended ones in enabling order. std::sort on the full key
  // is stable without the buffer std::stable_sort would allocate every view.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.order < b.order;
  });
  for (const Item& it : items_) {
    if (it.particles) {
      const auto* p = static_cast<const ParticleSystem*>(it.what);
      device_.DrawParticles(*p, *p->material);
    } else {
      const auto* r = static_cast<const Renderer*>(it.what);
      device_.SetReceiveShadows(r->receiveShadows);
      r->Render(device_);
    }
  }
}

}  // namespace tf
