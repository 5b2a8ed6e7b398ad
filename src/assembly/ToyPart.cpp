#include "assembly/ToyPart.h"

#include <cmath>

#include "assembly/AssemblyManager.h"
#include "assembly/ToyDropZone.h"
#include "core/Log.h"
#include "core/Mathf.h"
#include "engine/audio/Audio.h"
#include "engine/cameras/Camera.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

namespace tf {

namespace {
// The flight back: t runs from 0 to this at kReturnSpeed per second; the part is home at 1
// and only spins back a little after that.
constexpr float kReturnEnd = 1.1f;
constexpr float kReturnSpeed = 2.0f;
constexpr float kHopHeight = 1.0f;
constexpr float kSpinDegrees = 9.0f;
}  // namespace

void ToyPart::Describe(TypeBuilder<ToyPart>& b) {
  b.Field("speed", &ToyPart::speed)
      .Field("id", &ToyPart::id)
      .Field("dropAccepted", &ToyPart::dropAccepted)
      .Field("mousePos", &ToyPart::mousePos)
      .Field("startPos", &ToyPart::startPos)
      .Field("targetPos", &ToyPart::targetPos)
      .Field("startRot", &ToyPart::startRot)
      .Field("dragDir", &ToyPart::dragDir)
      .Field("dist", &ToyPart::dist);
}

void ToyPart::OnMouseDown() {
  const Vec3 p = transform().position();
  const Vec3 toZone = ToyDropZone::Position() - p;
  dragDir = Normalized(toZone);
  dist = Length(toZone);
  startRot = transform().rotation();
  startPos = p;
  targetPos = ToyDropZone::Position();
  object().SetLayer(Layers::NameToLayer("Ignore Raycast"));
  // The vertical plane holding the line from the part to the zone. Straight above or below
  // the zone the normal is zero and no ray meets the plane: the part stays put.
  dragPlane = Plane(Cross(dragDir, vec3::up), p);
  dropAccepted = false;
  Audio::Cue("assembly.pickUp");
}

void ToyPart::OnMouseDrag() {
  if (const Camera* cam = Camera::main()) {
    const Ray ray = cam->ScreenPointToRay(Input::mousePosition());
    const float d = Dot(ray.direction, dragPlane.normal);
    if (!Approximately(d, 0.0f)) {
      const float enter = (-Dot(ray.origin, dragPlane.normal) - dragPlane.distance) / d;
      if (enter > 0.0f) transform().SetPosition(ray.origin + ray.direction * enter);
    }
  }
  ToyDropZone::SetIsDragging(true);
}

void ToyPart::OnMouseUp() {
  AssemblyManager::droppedPart = this;
  StartRoutine(ReturnIfMiss());
  object().SetLayer(Layers::kDefault);
}

Routine ToyPart::ReturnIfMiss() {
  // The drop zone's check and the drop handler run in this frame's per-frame work.
  co_await WaitEndOfFrame();
  if (dropAccepted) {
    ToyDropZone::SetIsDragging(false);
    scene().Destroy(this);
    co_return;
  }
  Log::Info("Drop not accepted");
  Audio::Cue("assembly.refuse");
  float t = 0.0f;
  const Vec3 dropPos = transform().position();
  while (t < kReturnEnd) {
    const float x = 2.0f * t - 1.0f;
    const Vec3 a = dropPos + vec3::up * (kHopHeight * (1.0f - x * x));
    transform().SetPosition(a + (startPos - a) * Clamp01(t));
    transform().Rotate(transform().forward(), (1.0f - t * t) * kSpinDegrees, Space::Self);
    t += kReturnSpeed * Time::deltaTime();
    co_await WaitNextFrame();
  }
  transform().SetPosition(startPos);
  transform().SetRotation(startRot);
  mousePos = Vec3{0.0f};
  ToyDropZone::SetIsDragging(false);
  AssemblyManager::droppedPart.Reset();
}

}  // namespace tf
