// Sections: the live event systems; hit-testing; pointer event delivery; wiring.
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Geometry.h"
#include "engine/cameras/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace tf {

// --- The live event systems ---

namespace {
std::vector<EventSystem*>& LiveSystems() {
  static std::vector<EventSystem*> systems;
  return systems;
}
}  // namespace

EventSystem::EventSystem(Scene& scene) : scene_(scene) {
  LiveSystems().push_back(this);
}

EventSystem::~EventSystem() {
  std::erase(LiveSystems(), this);
}

EventSystem* EventSystem::current() {
  const auto& live = LiveSystems();
  return live.empty() ? nullptr : live.back();
}

bool IsPointerOverUi() {
  const EventSystem* s = EventSystem::current();
  return s && s->pointerOverUi();
}

// --- Hit-testing ---

namespace {
// Overlay canvases are hit along +z from far in front of the screen plane.
constexpr float kOverlayRayStart = -1.0e5f;

struct Candidate {
  UiHit hit;
  bool overlay;
  int sortingOrder;
  int treeIndex;
};

struct HitQuery {
  Vec2 screen;
  Ray overlayRay;
  const Camera* camera;  // for world-space canvases; may be null
  std::vector<Candidate>* out;
  int treeIndex = 0;
};

// Where the ray meets the z = 0 plane of the transform, in its local space.
bool LocalHit(const Transform& t, const Ray& ray, Vec2& local) {
  const Mat4 m = t.worldToLocalMatrix();
  const Vec4 o = m * Vec4{ray.origin, 1.0f};
  const Vec4 d = m * Vec4{ray.direction, 0.0f};
  if (std::fabs(d.z) < 1e-12f) return false;
  const float s = -o.z / d.z;
  if (s < 0.0f) return false;
  local = Vec2{o.x + d.x * s, o.y + d.y * s};
  return true;
}

void CollectHits(const Transform& t, const Canvas* root, HitQuery& q) {
  const SceneObject& o = t.object();
  if (!o.activeSelf()) return;
  if (!root) {
    const Canvas* c = o.GetComponent<Canvas>();
    if (c && c->enabled()) root = c;
  }
  if (root) {
    // Walked in place: a list of the object's graphics would be a new one every frame.
    for (const auto& c : o.components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g) continue;
      const int index = q.treeIndex++;
      if (!g->enabled() || !g->raycastTarget) continue;
      const RectTransform* rt = g->rectTransform();
      if (!rt) continue;
      const bool overlay = root->renderMode == RenderMode::ScreenSpaceOverlay;
      Ray ray = q.overlayRay;
      if (!overlay) {
        if (!q.camera) continue;
        ray = q.camera->ScreenPointToRay(q.screen);
      }
      Vec2 local;
      if (!LocalHit(t, ray, local) || !rt->rect().Contains(local)) continue;
      if (!CanvasGroup::BlocksRaycastsOf(o)) continue;
      q.out->push_back({{g, local}, overlay, root->sortingOrder, index});
    }
  }
  for (const Transform* child : t.children())
    CollectHits(*child, root, q);
}
}  // namespace

namespace {
// Topmost first: overlay canvases over world-space ones, then higher sorting order, then later
// in tree order.
bool Above(const Candidate& a, const Candidate& b) {
  if (a.overlay != b.overlay) return a.overlay;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  return a.treeIndex > b.treeIndex;
}

void CollectCandidates(Scene& scene, Vec2 screen, std::vector<Candidate>& found) {
  LayoutUi(scene, false);
  found.clear();
  HitQuery q{screen, Ray{Vec3{screen, kOverlayRayStart}, vec3::forward}, Camera::main(), &found};
  for (const Transform* root : scene.roots())
    CollectHits(*root, nullptr, q);
}
}  // namespace

std::vector<UiHit> EventSystem::RaycastAll(Vec2 screen) {
  std::vector<Candidate> found;
  CollectCandidates(scene_, screen, found);
  std::stable_sort(found.begin(), found.end(), Above);
  std::vector<UiHit> hits;
  hits.reserve(found.size());
  for (const Candidate& c : found)
    hits.push_back(c.hit);
  return hits;
}

SceneObject* EventSystem::Raycast(Vec2 screen) {
  // Runs every frame: only the topmost hit is needed, so no sort and no new storage. The first
  // candidate that nothing is above is the one a stable sort would put first.
  static std::vector<Candidate> candidates;  // the main thread's; kept between frames
  CollectCandidates(scene_, screen, candidates);
  if (candidates.empty()) return nullptr;
  const Candidate* top = &candidates.front();
  for (const Candidate& c : candidates)
    if (Above(c, *top)) top = &c;
  return &top->hit.graphic->object();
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
// meanwhile wait for the next event and ones disabled meanwhile are skipped.
template <typename I, typename Fn>
void Deliver(SceneObject* o, Fn fn) {
  if (!o) return;
  std::vector<Ref<Component>> targets;
  for (const auto& c : o->components())
    if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
  for (const Ref<Component>& r : targets) {
    Component* c = r.get();
    if (c && c->isActiveAndEnabled()) fn(*dynamic_cast<I*>(c));
  }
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
      Deliver<IBeginDragHandler>(e.pointerDrag.get(),
                                 [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    }
    const PointerEventData e = data_;
    Deliver<IDragHandler>(e.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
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
  Deliver<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::EndPress(SceneObject* hit, bool allowClick) {
  pressActive_ = false;
  const PointerEventData e = data_;
  const Ref<SceneObject> clickTarget = FindHandler<IPointerClickHandler>(hit);
  Deliver<IPointerUpHandler>(e.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  SceneObject* press = e.pointerPress.get();
  if (allowClick && press && clickTarget.get() == press) {
    Deliver<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  }
  if (e.dragging) {
    Deliver<IEndDragHandler>(e.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  }
  data_.dragging = false;
}

void EventSystem::RunLayout() {
  LayoutUi(scene_, true);
}

// --- Wiring ---

EventSystem& AttachUi(Engine& engine) {
  auto system = std::make_shared<EventSystem>(engine.scene());
  const InputSystem& input = engine.input();
  engine.AddPhaseHook(FramePhase::Pointer, [system, &input] { system->ProcessPointer(input); });
  engine.AddPhaseHook(FramePhase::LateUpdate, [system] { system->RunLayout(); });
  return *system;
}

}  // namespace tf
