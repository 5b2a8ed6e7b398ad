/*
 * Fetches the render lists from the scene's own service store.
 */
#include "engine/render/RenderLists.h"

#include "engine/scene/Scene.h"

namespace tf {

RenderLists& RenderLists::Of(Scene& scene) {
  return scene.services().Get<RenderLists>();
}

}  // namespace tf
