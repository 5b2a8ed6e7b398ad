// Sections: kinds and tree order; rebuilding the lists; layout and world matrices; canvas
// groups.
#include "engine/ui/UiFrame.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistry.h"

namespace tf {

// --- Kinds and tree order ---

namespace {

// The UI kinds are final classes, so a component's type record says exactly what it is.
struct UiTypes {
  const ComponentType* rect = &ComponentRegistry::TypeOf<RectTransform>();
  const ComponentType* canvas = &ComponentRegistry::TypeOf<Canvas>();
  const ComponentType* group = &ComponentRegistry::TypeOf<CanvasGroup>();
  const ComponentType* image = &ComponentRegistry::TypeOf<Image>();
  const ComponentType* rawImage = &ComponentRegistry::TypeOf<RawImage>();
  const ComponentType* text = &ComponentRegistry::TypeOf<Text>();
};
const UiTypes& Types() {
  static const UiTypes types;
  return types;
}

// Whether the layout and drawing walks take o in: it has a RectTransform (enabled or not, as
// layout places every one) or an enabled Canvas.
bool InInterface(const SceneObject& o) {
  const UiTypes& k = Types();
  for (const auto& c : o.components()) {
    const ComponentType* type = &c->type();
    if (type == k.rect || (type == k.canvas && c->enabled())) return true;
  }
  return false;
}

// The outermost object at or above o that is part of an interface: the walk starts there, so
// every object of one interface tree is reached from one start, once.
const SceneObject& TopOfInterface(const SceneObject& o) {
  const SceneObject* top = &o;
  for (const Transform* t = o.transform().parent(); t; t = t->parent())
    if (InInterface(t->object())) top = &t->object();
  return *top;
}

// Whether a comes before b among their siblings (children of one parent, or the scene's roots).
bool EarlierSibling(const Transform* a, const Transform* b, const Scene& scene) {
  const std::vector<Transform*>& list = a->parent() ? a->parent()->children() : scene.roots();
  for (const Transform* t : list) {
    if (t == a) return true;
    if (t == b) return false;
  }
  return false;
}

// Depth-first order from the scene's roots, parents before their children.
bool BeforeInTree(const Transform* a, const Transform* b, const Scene& scene) {
  if (a == b) return false;
  int da = a->depth(), db = b->depth();
  const Transform* x = a;
  const Transform* y = b;
  for (; da > db; --da)
    x = x->parent();
  for (; db > da; --db)
    y = y->parent();
  if (x == y) return x == a;  // one holds the other: the ancestor comes first
  while (x->parent() != y->parent()) {
    x = x->parent();
    y = y->parent();
  }
  return EarlierSibling(x, y, scene);
}

size_t ComponentIndex(const Component& c) {
  const auto& list = c.object().components();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &c) return i;
  return list.size();
}

}  // namespace

// --- Rebuilding the lists ---

bool UiFrame::Stale(Scene& scene) const {
  return scene.serial() != sceneSerial_ || UiRegistry::Of(scene).version() != registryVersion_ ||
         scene.hierarchyVersion() != hierarchyVersion_;
}

void UiFrame::Update(Scene& scene, bool raiseSizeEvents) {
  if (Stale(scene)) Rebuild(scene);
  SortCanvases();
  LayOut(raiseSizeEvents);
  PlaceInWorld();
}

void UiFrame::Rebuild(Scene& scene) {
  ++rebuilds_;
  sceneSerial_ = scene.serial();
  const UiRegistry& registry = UiRegistry::Of(scene);
  registryVersion_ = registry.version();
  hierarchyVersion_ = scene.hierarchyVersion();
  rects_.clear();
  graphics_.clear();
  canvases_.clear();
  labels_.clear();
  groups_.clear();
  roots_.clear();

  // The objects that start an interface tree: the outermost interface object above each
  // listed rectangle and canvas (listed ones are enabled on active objects).
  for (RectTransform* rt : registry.rects())
    roots_.push_back(&TopOfInterface(rt->object()));
  for (Canvas* c : registry.canvases())
    roots_.push_back(&TopOfInterface(c->object()));
  std::sort(roots_.begin(), roots_.end(), [&](const SceneObject* a, const SceneObject* b) {
    return BeforeInTree(&a->transform(), &b->transform(), scene);
  });
  roots_.erase(std::unique(roots_.begin(), roots_.end()), roots_.end());
  for (const SceneObject* root : roots_)
    Walk(root->transform(), nullptr, -1, GroupsThrough(root->transform().parent()));
  for (uint32_t i = 0; i < canvases_.size(); ++i)
    canvases_[i].treeIndex = i;

  for (const WorldText* label : registry.worldTexts())
    labels_.push_back({label, -1});
  std::sort(labels_.begin(), labels_.end(), [&](const LabelEntry& a, const LabelEntry& b) {
    const Transform& ta = a.label->transform();
    const Transform& tb = b.label->transform();
    if (&ta == &tb) return ComponentIndex(*a.label) < ComponentIndex(*b.label);
    return BeforeInTree(&ta, &tb, scene);
  });
  for (LabelEntry& l : labels_)
    l.group = GroupsThrough(&l.label->transform());
}

void UiFrame::Walk(const Transform& t, const Canvas* canvas, int parentRect, int group) {
  const SceneObject& o = t.object();
  if (!o.activeSelf()) return;
  const UiTypes& k = Types();
  RectTransform* rt = nullptr;
  const Canvas* ownCanvas = nullptr;
  for (const auto& c : o.components()) {
    const ComponentType* type = &c->type();
    if (type == k.rect && !rt) rt = static_cast<RectTransform*>(c.get());
    if (type == k.canvas && !ownCanvas) ownCanvas = static_cast<const Canvas*>(c.get());
  }
  group = AppendGroups(o, group);

  int rect = -1;
  if (rt) {
    rect = static_cast<int>(rects_.size());
    rects_.push_back({rt, parentRect < 0 ? ownCanvas : nullptr, parentRect, Rect{}, Mat4{1.0f}});
  }
  size_t canvasEntry = canvases_.size();
  if (!canvas && ownCanvas && ownCanvas->enabled()) {
    canvas = ownCanvas;
    canvases_.push_back({canvas, static_cast<uint32_t>(graphics_.size()), 0, 0});
  } else {
    canvasEntry = SIZE_MAX;
  }
  if (canvas && rt) {
    for (const auto& c : o.components()) {
      const ComponentType* type = &c->type();
      GraphicKind kind;
      if (type == k.image) {
        kind = GraphicKind::Image;
      } else if (type == k.rawImage) {
        kind = GraphicKind::RawImage;
      } else if (type == k.text) {
        kind = GraphicKind::Text;
      } else {
        continue;
      }
      if (c->enabled()) graphics_.push_back({static_cast<Graphic*>(c.get()), kind, rect, group});
    }
  }
  for (const Transform* child : t.children())
    Walk(*child, canvas, rect, group);
  if (canvasEntry != SIZE_MAX) {
    CanvasEntry& e = canvases_[canvasEntry];
    e.graphicCount = static_cast<uint32_t>(graphics_.size()) - e.firstGraphic;
  }
}

void UiFrame::SortCanvases() {
  // A stable insertion sort on the live keys, tree order breaking ties; there are few canvases.
  auto below = [](const CanvasEntry& a, const CanvasEntry& b) {
    const bool ao = a.canvas->renderMode == RenderMode::ScreenSpaceOverlay;
    const bool bo = b.canvas->renderMode == RenderMode::ScreenSpaceOverlay;
    if (ao != bo) return bo;
    if (a.canvas->sortingOrder != b.canvas->sortingOrder)
      return a.canvas->sortingOrder < b.canvas->sortingOrder;
    return a.treeIndex < b.treeIndex;
  };
  for (size_t i = 1; i < canvases_.size(); ++i) {
    const CanvasEntry entry = canvases_[i];
    size_t j = i;
    for (; j > 0 && below(entry, canvases_[j - 1]); --j)
      canvases_[j] = canvases_[j - 1];
    canvases_[j] = entry;
  }
}

// --- Layout and world matrices ---

void UiFrame::LayOut(bool raiseSizeEvents) {
  // A listener that lays out again places the rectangles but leaves the events to this pass.
  raiseSizeEvents = raiseSizeEvents && !raising_;
  for (RectEntry& e : rects_) {
    const Rect* parent = e.parent >= 0 ? &rects_[static_cast<size_t>(e.parent)].placed : nullptr;
    const Canvas* screen =
        e.canvas && e.canvas->renderMode == RenderMode::ScreenSpaceOverlay ? e.canvas : nullptr;
    e.placed = e.rect->ApplyLayoutIn(parent, screen);
    if (raiseSizeEvents && e.rect->TakeSizeChange(e.placed.size())) resized_.emplace_back(e.rect);
  }
  if (resized_.empty()) return;
  std::swap(resized_, firing_);
  raising_ = true;
  for (const Ref<RectTransform>& r : firing_) {
    RectTransform* rt = r.get();
    if (rt && rt->isActiveAndEnabled()) rt->onSizeChanged.Invoke();
  }
  raising_ = false;
  firing_.clear();
}

void UiFrame::PlaceInWorld() {
  // Parents come first, so a child's matrix is its parent's times its own local one, the same
  // product Transform::localToWorldMatrix forms, without climbing the hierarchy again.
  for (RectEntry& e : rects_) {
    const Transform& t = e.rect->transform();
    e.world = e.parent >= 0 ? rects_[static_cast<size_t>(e.parent)].world * t.localMatrix()
                            : t.localToWorldMatrix();
  }
}

// --- Canvas groups ---

int UiFrame::AppendGroups(const SceneObject& o, int above) {
  const ComponentType* groupType = Types().group;
  const size_t first = groups_.size();
  for (const auto& c : o.components())
    if (&c->type() == groupType && c->enabled())
      groups_.push_back({static_cast<const CanvasGroup*>(c.get()), -1, true});
  if (groups_.size() == first) return above;
  // Nearest first: this object's groups in component order, then the ones above.
  for (size_t i = first; i + 1 < groups_.size(); ++i)
    groups_[i].next = static_cast<int>(i + 1);
  groups_.back().next = above;
  groups_.back().nextOnSameObject = false;
  return static_cast<int>(first);
}

int UiFrame::GroupsThrough(const Transform* t) {
  if (!t) return -1;
  return AppendGroups(t->object(), GroupsThrough(t->parent()));
}

namespace {
// Visits the groups of a chain nearest first, stopping after the object of the first group
// that ignores parent groups, or when visit returns false.
template <typename Links, typename Visit>
void ForChain(const Links& links, int at, Visit visit) {
  bool stop = false;
  while (at >= 0) {
    const auto& link = links[static_cast<size_t>(at)];
    if (!visit(*link.group)) return;
    stop = stop || link.group->ignoreParentGroups;
    if (stop && !link.nextOnSameObject) return;
    at = link.next;
  }
}
}  // namespace

float UiFrame::GroupAlpha(int chain) const {
  float a = 1.0f;
  ForChain(groups_, chain, [&](const CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

bool UiFrame::GroupsBlockRaycasts(int chain) const {
  bool blocks = true;
  ForChain(groups_, chain, [&](const CanvasGroup& g) {
    blocks = g.blocksRaycasts;
    return blocks;
  });
  return blocks;
}

}  // namespace tf
