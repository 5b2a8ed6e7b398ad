#pragma once
// RenderLists: one scene's enabled renderers, lights and particle systems on active objects, each
// in the order they were enabled (the draw order within a render queue). The scene keeps them
// among its services (SceneServices.h), so the scene renderer walks only what belongs to its
// scene and a finished run leaves nothing behind.
//
// Members join when enabled and leave when disabled or destroyed; the scene destroys its services
// after its objects, so a member leaving at destruction still finds its list.
#include <vector>

#include "engine/render/EnabledList.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Fwd.h"

namespace tf {

class RenderLists {
 public:
  static RenderLists& Of(Scene& scene);

  const std::vector<Renderer*>& renderers() const { return renderers_.items(); }
  const std::vector<Light*>& lights() const { return lights_.items(); }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_.items(); }

  void Add(Renderer& r) { renderers_.Add(r); }
  void Remove(Renderer& r) { renderers_.Remove(r); }
  void Add(Light& l) { lights_.Add(l); }
  void Remove(Light& l) { lights_.Remove(l); }
  void Add(ParticleSystem& p) { particles_.Add(p); }
  void Remove(ParticleSystem& p) { particles_.Remove(p); }

 private:
  EnabledList<Renderer, &Renderer::listIndex_> renderers_;
  EnabledList<Light, &Light::listIndex_> lights_;
  EnabledList<ParticleSystem, &ParticleSystem::listIndex_> particles_;
};

}  // namespace tf
