#include "unpack/ToyPartPinned.h"

#include "core/Color.h"
#include "core/Log.h"
#include "engine/audio/Audio.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/ShaderPropertyId.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "unpack/DetachLook.h"
#include "vfx/VFXLight.h"

namespace tf {

namespace {
// Effect light 0 lights the part whose pin was tapped, from this far in front of it.
constexpr float kLightInFront = 1.5f;
// The part's own outline colour: cyan tinted by blue.
constexpr Color kPartOutline = Color{0.0f, 1.0f, 1.0f, 1.0f} * colors::blue;
// The part's detach lasts until its time passes this.
constexpr float kDetachDuration = 0.2f;
}  // namespace

ToyPartPinned::ToyPartPinned() {
  destroyTimer = 3.0f;
}

void ToyPartPinned::Describe(TypeBuilder<ToyPartPinned>& b) {
  DroppablePart::DescribeFields(b);
  b.Field("pins", &ToyPartPinned::pins)
      .Field("meshRenderers", &ToyPartPinned::meshRenderers)
      .Field("pinsNum", &ToyPartPinned::pinsNum)
      .Field("time", &ToyPartPinned::time);
}

void ToyPartPinned::Awake() {
  meshRenderers.clear();
  for (MeshRenderer* r : object().GetComponentsInChildren<MeshRenderer>(true))
    meshRenderers.push_back(r);
}

void ToyPartPinned::OnValidate() {
  pins.clear();
  for (ToyPin* pin : object().GetComponentsInChildren<ToyPin>(true))
    pins.push_back(pin);
}

void ToyPartPinned::Start() {
  DroppablePart::Start();

  pinsNum = 0;
  for (const Ref<ToyPin>& pin : pins) {
    if (!pin) {
      Log::Warning("ToyPartPinned: \"{0}\" lists an empty pin; it is not counted", name());
      continue;
    }
    ++pinsNum;
    // A tap on the pin: light the part.
    pinConnections_.push_back(pin->onDetach.Connect([this] {
      VFXLight::SetActive(true, 0);
      const Vec3 p = transform().position();
      VFXLight::SetPosition(Vec3{p.x, p.y, p.z - kLightInFront}, 0);
    }));
    // The pin has finished its detach: one pin fewer holds the part.
    pinConnections_.push_back(pin->onDetached.Connect([this] {
      pinsNum -= 1;
      if (pinsNum == 0) {
        Audio::Cue("unpack.partFree");
        onDetach.Invoke();
      }
    }));
  }
  onDetach.AddListener([] { VFXLight::SetActive(false, 0); });

  // The part's own renderers get their own materials with the part's outline colour; the pins
  // keep the ones they made themselves.
  for (const Ref<MeshRenderer>& r : meshRenderers) {
    if (!r) continue;
    bool isPin = false;
    for (const Ref<ToyPin>& pin : pins)
      if (pin && pin->GetComponent<MeshRenderer>() == r.get()) isPin = true;
    if (isPin || !r->sharedMaterial()) continue;
    std::shared_ptr<Material> own = Material::Copy(*r->sharedMaterial());
    own->SetColor("_Color_Outline", kPartOutline);
    r->SetMaterial(own);
  }
}

bool ToyPartPinned::Detach() {
  static const ShaderPropertyId kProgress = PropertyToID("_Progress");
  const float a = 2.0f * time - 1.0f;
  DetachHighlight(meshRenderers, kProgress, 3.0f * a * a);
  Wigle(2.0f * time);
  time += Time::deltaTime();
  return time > kDetachDuration;
}

void ToyPartPinned::Wigle(float t) {
  DetachWiggle(transform(), t, 3.0f);  // one and a half shakes over the 0..1 argument
}

void ToyPartPinned::Highlight(float t, const std::string& highlightPropName) {
  DetachHighlight(meshRenderers, PropertyToID(highlightPropName), t);
}

}  // namespace tf
