// Sections: each scene's event system; hit-testing; pointer event delivery; wiring.
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include <glm/matrix.hpp>

#include "core/Geometry.h"
#include "engine/cameras/Camera.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Context.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GameInputShield.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace tf {

// --- Each scene's event system ---

namespace {
// The event system AttachUi made for a scene, kept among the scene's services. Its frame hooks
// share it, so it lasts as long as both the scene and the engine's hooks need it.
struct SceneEventSystem {
  std::shared_ptr<EventSystem> system;
};

// The scene current() and IsPointerOverUi() answer for: the current context's.
Scene* CurrentScene() {
  return CurrentContext().scene;
}
}  // namespace

EventSystem::EventSystem(Scene& scene) : scene_(scene), frame_(scene.services().Get<UiFrame>()) {}

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::Of(Scene& scene) {
  return scene.services().Get<SceneEventSystem>().system.get();
}

EventSystem* EventSystem::current() {
  Scene* scene = CurrentScene();
  return scene ? Of(*scene) : nullptr;
}

bool IsPointerOverUi(Scene& scene) {
  const EventSystem* s = EventSystem::Of(scene);
  return s && s->pointerOverUi();
}

bool IsPointerOverUi() {
  Scene* scene = CurrentScene();
  return scene && IsPointerOverUi(*scene);
}

// --- Hit-testing ---

namespace {
// Overlay canvases are hit along +z from far in front of the screen plane.
constexpr float kOverlayRayStart = -1.0e5f;

// Where the ray meets the z = 0 plane of an object with this local-to-world matrix, in its
// local space.
bool LocalHit(const Mat4& localToWorld, const Ray& ray, Vec2& local) {
  const Mat4 m = glm::inverse(localToWorld);
  const Vec4 o = m * Vec4{ray.origin, 1.0f};
  const Vec4 d = m * Vec4{ray.direction, 0.0f};
  if (std::fabs(d.z) < 1e-12f) return false;
  const float s = -o.z / d.z;
  if (s < 0.0f) return false;
  local = Vec2{o.x + d.x * s, o.y + d.y * s};
  return true;
}
}  // namespace

// The reverse of the draw order: the last canvas drawn first, and in it the last graphic.
template <typename Visit>
void EventSystem::ForEachHit(Vec2 screen, Visit visit) {
  const Ray overlayRay{Vec3{screen, kOverlayRayStart}, vec3::forward};
  const Camera* camera = Camera::main();
  bool haveCameraRay = false;
  Ray cameraRay = overlayRay;
  const auto& canvases = frame_.canvases();
  const auto& graphics = frame_.graphics();
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    const bool overlay = c->canvas->renderMode == RenderMode::ScreenSpaceOverlay;
    if (!overlay && !camera) continue;
    if (!overlay && !haveCameraRay) {
      cameraRay = camera->ScreenPointToRay(screen);
      haveCameraRay = true;
    }
    const Ray& ray = overlay ? overlayRay : cameraRay;
    for (uint32_t i = c->firstGraphic + c->graphicCount; i-- > c->firstGraphic;) {
      const UiFrame::GraphicEntry& e = graphics[i];
      Graphic* g = e.graphic;
      if (!g->raycastTarget) continue;
      Vec2 local;
      const UiFrame::RectEntry& rect = frame_.rectOf(e);
      if (!LocalHit(rect.world, ray, local) || !rect.placed.Contains(local)) continue;
      if (!frame_.GroupsBlockRaycasts(e.group)) continue;
      if (!visit(UiHit{g, local})) return;
    }
  }
}

std::vector<UiHit> EventSystem::RaycastAll(Vec2 screen) {
  frame_.Update(scene_, false);
  std::vector<UiHit> hits;
  ForEachHit(screen, [&](const UiHit& h) {
    hits.push_back(h);
    return true;
  });
  return hits;
}

SceneObject* EventSystem::Raycast(Vec2 screen) {
  // Runs every frame: only the topmost hit is needed, and it is the first one met.
  frame_.Update(scene_, false);
  SceneObject* top = nullptr;
  ForEachHit(screen, [&](const UiHit& h) {
    top = &h.graphic->object();
    return false;
  });
  return top;
}

bool EventSystem::ShieldsGameAt(Vec2 screen) {
  SceneObject* top = Raycast(screen);
  for (Transform* t = top ? &top->transform() : nullptr; t; t = t->parent()) {
    const GameInputShield* shield = t->object().GetComponent<GameInputShield>();
    if (shield && shield->enabled()) return true;
  }
  return false;
}

// --- Pointer event delivery ---

namespace {
template <typename I>
bool HasHandler(const SceneObject& o) {
  for (const auto& c : o.components())
    if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
  return false;
}

// The object itself or its nearest ancestor with an enabled I, or null.
template <typename I>
SceneObject* FindHandler(SceneObject* from) {
  for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
    if (HasHandler<I>(t->object())) return &t->object();
  return nullptr;
}

// Calls fn on every enabled I of the object; the list is taken first, so components added
// meanwhile wait for the next event and ones disabled meanwhile are skipped. The list's storage
// is kept between deliveries (a drag delivers every frame); a delivery begun inside a handler
// finds it taken and uses storage of its own.
template <typename I, typename Fn>
void Deliver(SceneObject* o, std::vector<Ref<Component>>& kept, Fn fn) {
  if (!o) return;
  std::vector<Ref<Component>> targets = std::move(kept);
  targets.clear();
  for (const auto& c : o->components())
    if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
  for (const Ref<Component>& r : targets) {
    Component* c = r.get();
    if (c && c->isActiveAndEnabled()) fn(*dynamic_cast<I*>(c));
  }
  kept = std::move(targets);
}
}  // namespace

void EventSystem::ProcessPointer(const InputSystem& in) {
  SceneObject* hit = Raycast(in.pointerPosition());
  overUi_ = hit != nullptr;
  data_.position = in.pointerPosition();
  data_.delta = in.pointerDelta();
  data_.pointerEnter = hit;

  if (in.pointerPressedThisFrame()) {
    if (pressActive_) EndPress(hit, false);
    BeginPress(hit);
    return;
  }
  if (!pressActive_) return;
  if (in.pointerHeld()) {
    if (!data_.pointerDrag) return;
    if (!data_.dragging) {
      data_.dragging = true;
      const PointerEventData e = data_;
      Deliver<IBeginDragHandler>(e.pointerDrag.get(), targets_,
                                 [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    }
    const PointerEventData e = data_;
    Deliver<IDragHandler>(e.pointerDrag.get(), targets_, [&](IDragHandler& h) { h.OnDrag(e); });
    return;
  }
  // Released this frame; a press that vanished without a release (input reset) is no click.
  EndPress(hit, in.pointerReleasedThisFrame());
}

void EventSystem::BeginPress(SceneObject* hit) {
  data_.pressPosition = data_.position;
  data_.rawPointerPress = hit;
  data_.dragging = false;
  pressActive_ = true;
  pressOnUi_ = hit != nullptr;
  SceneObject* down = FindHandler<IPointerDownHandler>(hit);
  data_.pointerPress = down ? down : FindHandler<IPointerClickHandler>(hit);
  data_.pointerDrag = FindHandler<IDragHandler>(hit);
  const PointerEventData e = data_;
  Deliver<IPointerDownHandler>(down, targets_, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::EndPress(SceneObject* hit, bool allowClick) {
  pressActive_ = false;
  const PointerEventData e = data_;
  const Ref<SceneObject> clickTarget = FindHandler<IPointerClickHandler>(hit);
  Deliver<IPointerUpHandler>(e.pointerPress.get(), targets_,
                             [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  SceneObject* press = e.pointerPress.get();
  if (allowClick && press && clickTarget.get() == press) {
    Deliver<IPointerClickHandler>(press, targets_,
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  }
  if (e.dragging) {
    Deliver<IEndDragHandler>(e.pointerDrag.get(), targets_,
                             [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  }
  data_.dragging = false;
}

void EventSystem::RunLayout() {
  frame_.Update(scene_, true);
}

// --- Wiring ---

namespace {
// The centre of an element of a canvas drawn over the screen, whose corners are in pixels.
std::optional<Vec2> ScreenElementCentre(const SceneObject& object) {
  RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect) return std::nullopt;
  const RectTransform* root = rect;
  while (const RectTransform* up = root->parentRect())
    root = up;
  const Canvas* canvas = root->object().GetComponent<Canvas>();
  if (!canvas || canvas->renderMode != RenderMode::ScreenSpaceOverlay) return std::nullopt;
  const std::array<Vec3, 4> corners = rect->GetWorldCorners();
  return Vec2{(corners[0] + corners[2]) * 0.5f};
}
}  // namespace

EventSystem& AttachUi(Engine& engine) {
  InputScript::SetScreenElementFinder(&ScreenElementCentre);
  SceneEventSystem& slot = engine.scene().services().Get<SceneEventSystem>();
  if (slot.system) return *slot.system;  // one per scene: its hooks are in already
  slot.system = std::make_shared<EventSystem>(engine.scene());
  std::shared_ptr<EventSystem> system = slot.system;
  InputSystem& input = InputSystem::Of(engine);
  input.SetPressShield([system](Vec2 screen) { return system->ShieldsGameAt(screen); });
  engine.AddPhaseHook(FramePhase::Pointer, [system, &input] { system->ProcessPointer(input); });
  engine.AddPhaseHook(FramePhase::LateUpdate, [system] { system->RunLayout(); });
  return *system;
}

}  // namespace tf
