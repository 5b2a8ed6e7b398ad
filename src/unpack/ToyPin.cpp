#include "unpack/ToyPin.h"

#include "core/Log.h"
#include "engine/audio/Audio.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/PointerEvents.h"
#include "engine/physics/Collider.h"
#include "engine/render/ShaderPropertyId.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "unpack/DetachLook.h"
#include "vfx/VFXPanel.h"

namespace tf {

namespace {
// Particle instances sit at the pin's two ends at this fraction of their template's scale.
constexpr float kEndScale = 0.4f;
// The end particles are let go once the detach has run this far.
constexpr double kReleaseEndsAt = 0.05;
}  // namespace

ToyPin::ToyPin() {
  destroyTimer = 3.0f;
}

void ToyPin::Describe(TypeBuilder<ToyPin>& b) {
  DroppablePart::DescribeFields(b);
  b.Field("endsEffects", &ToyPin::endsEffects)
      .Field("bounceColor", &ToyPin::bounceColor)
      .Field("highlightColor", &ToyPin::highlightColor)
      .Field("wigleEnable", &ToyPin::wigleEnable)
      .Field("endsEffectsInsts", &ToyPin::endsEffectsInsts)
      .Field("toCleanUp", &ToyPin::toCleanUp)
      .Field("meshRenderer", &ToyPin::meshRenderer)
      .Field("color", &ToyPin::color)
      .Field("time", &ToyPin::time);
}

void ToyPin::Awake() {
  endsEffectsInsts.clear();
  toCleanUp.clear();
  meshRenderer = GetComponent<MeshRenderer>();
}

void ToyPin::Start() {
  DroppablePart::Start();

  // The pin's own material, with its outline colour.
  if (MeshRenderer* r = meshRenderer.get(); r && r->sharedMaterial()) {
    std::shared_ptr<Material> own = Material::Copy(*r->sharedMaterial());
    own->SetColor("_Color_Outline", highlightColor);
    r->SetMaterial(own);
    color = own->color();
  } else {
    Log::Warning("ToyPin: \"{0}\" has no mesh renderer with a material", name());
  }

  // Per template, one instance at the top end and one at the bottom end; they ride along
  // with the pin until its detach lets them go.
  for (const TemplateRef& effect : endsEffects) {
    if (!effect) {
      Log::Warning("ToyPin: \"{0}\" has an empty end-effect template", name());
      continue;
    }
    SceneObject* top = scene().Instantiate(*effect.get());
    SceneObject* bottom = scene().Instantiate(*effect.get());
    AttachEnd(*top, vec3::up);
    AttachEnd(*bottom, -vec3::up);
    for (SceneObject* end : {top, bottom}) {
      if (ParticleSystem* ps = end->GetComponent<ParticleSystem>()) {
        endsEffectsInsts.push_back(ps);
      } else {
        Log::Warning("ToyPin: end effect \"{0}\" has no ParticleSystem", end->name());
        scene().Destroy(end);
      }
    }
  }

  Ref<ToyPin> self(this);
  AddOnDestroyed([self] {
    if (!self) return;
    for (const Ref<SceneObject>& o : self->toCleanUp)
      if (o) self->scene().Destroy(o.get());
  });
}

void ToyPin::AttachEnd(SceneObject& instance, Vec3 localPosition) {
  Transform& t = instance.transform();
  t.SetParent(&transform(), true);
  t.SetLocalPosition(localPosition);
  t.SetLocalScale(t.localScale() * kEndScale);
}

void ToyPin::OnMouseDown() {
  if (Collider* c = GetComponent<Collider>()) c->SetEnabled(false);
  // The tap effect goes where the press met the pin.
  VFXPanel::SetElementPos(0, PointerEvents::Current().hit().screenPosition);
  Audio::Cue("unpack.pinTap");
  onDetach.Invoke();
}

bool ToyPin::Detach() {
  static const ShaderPropertyId kProgress = PropertyToID("_Progress");
  time += 2.0f * Time::deltaTime();
  if (time >= 1.0f) return true;

  // The outline flares up and dies away: 32 at the start, 2 halfway, 0 at the end.
  const float x = 2.0f * time - 2.0f;
  const float x2 = x * x;
  DetachHighlight({&meshRenderer, 1}, kProgress, 2.0f * x2 * x2);
  Blink(2.0f * time);
  if (wigleEnable) Wigle(time);
  if (static_cast<double>(time) > kReleaseEndsAt && !endsEffectsInsts.empty()) ReleaseEnds();
  return false;
}

void ToyPin::ReleaseEnds() {
  for (const Ref<ParticleSystem>& ps : endsEffectsInsts) {
    if (!ps) continue;
    ps->transform().SetParent(nullptr, true);
    ps->Play();
  }
  for (const Ref<ParticleSystem>& ps : endsEffectsInsts)
    if (ps) toCleanUp.push_back(&ps->object());
  endsEffectsInsts.clear();
}

void ToyPin::Wigle(float t) {
  DetachWiggle(transform(), t, 6.0f);  // three shakes over the 0..1 detach
}

void ToyPin::Blink(float t) {
  MeshRenderer* r = meshRenderer.get();
  if (!r) return;
  std::shared_ptr<Material> m = r->material();
  if (!m) return;
  const float x = 2.0f * t - 1.0f;
  m->SetColor(Lerp(bounceColor, color, x * x));
}

void ToyPin::Highlight(float t, const std::string& highlightPropName) {
  DetachHighlight({&meshRenderer, 1}, PropertyToID(highlightPropName), t);
}

}  // namespace tf
