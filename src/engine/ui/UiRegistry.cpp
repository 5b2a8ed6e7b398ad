#include "engine/ui/UiRegistry.h"

#include "engine/scene/Scene.h"

namespace tf {

UiRegistry& UiRegistry::Of(Scene& scene) {
  return scene.services().Get<UiRegistry>();
}

UiRegistry* UiRegistry::Find(const Component& c) {
  // Only a component added to an object has a handle (and a scene).
  return c.handle() ? &Of(c.scene()) : nullptr;
}

void UiRegistry::Add(RectTransform& rt) {
  rects_.Add(rt);
  Changed();
}
void UiRegistry::Remove(RectTransform& rt) {
  rects_.Remove(rt);
  Changed();
}
void UiRegistry::Add(Canvas& canvas) {
  canvases_.Add(canvas);
  Changed();
}
void UiRegistry::Remove(Canvas& canvas) {
  canvases_.Remove(canvas);
  Changed();
}
void UiRegistry::Add(WorldText& label) {
  labels_.Add(label);
  Changed();
}
void UiRegistry::Remove(WorldText& label) {
  labels_.Remove(label);
  Changed();
}

}  // namespace tf
