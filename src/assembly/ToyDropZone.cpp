/*
 * Turns a touch release over the build spot into a drop signal. Start publishes the position and
 * instance through statics, so a dragged part reaches the zone without holding a reference. The
 * part raises the flag while dragged, entering then sets hover_, and Update notifies the
 * listeners.
 */
#include "assembly/ToyDropZone.h"

#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"

namespace tf {

Ref<ToyDropZone> ToyDropZone::self;
Vec3 ToyDropZone::position_{0.0f};

namespace {
// The zone's catch area: a capsule two units tall standing on the zone's origin.
constexpr Vec3 kCatchCenter{0.0f, 1.0f, 0.0f};
constexpr float kCatchRadius = 1.0f;
constexpr float kCatchHeight = 2.0f;
constexpr int kAxisY = 1;
}  // namespace

void ToyDropZone::Describe(TypeBuilder<ToyDropZone>& b) {
  b.Field("MouseDragZone", &ToyDropZone::MouseDragZone);
}

bool ToyDropZone::IsDragging() {
  const ToyDropZone* zone = self.get();
  return zone && zone->isDragging_;
}

void ToyDropZone::SetIsDragging(bool value) {
  ToyDropZone* zone = self.get();
  if (!zone) return;
  zone->isDragging_ = value;
  zone->object().SetLayer(value ? Layers::kDefault : Layers::NameToLayer("Ignore Raycast"));
}

void ToyDropZone::Start() {
  auto* capsule = object().AddComponent<CapsuleCollider>();
  capsule->center = kCatchCenter;
  capsule->radius = kCatchRadius;
  capsule->height = kCatchHeight;
  capsule->direction = kAxisY;
  position_ = transform().position();
  // self comes first: SetIsDragging works through it and would return without moving the object
  // off the raycast layer.
  self = this;
  SetIsDragging(false);
}

void ToyDropZone::Update() {
  const std::vector<Touch>& touches = Input::touches();
  if (touches.empty() || touches.front().phase != TouchPhase::Ended) return;
  // The flag is still set here because ToyPart lowers it only after its end-of-frame wait.
  if (hover_ && isDragging_) onMouseUp.Invoke();
}

void ToyDropZone::OnMouseEnter() {
  if (isDragging_) hover_ = true;
}

void ToyDropZone::OnMouseExit() {
  hover_ = false;
}

}  // namespace tf
