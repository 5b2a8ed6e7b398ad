/*
 * Computes rectangles from anchors and keeps each Transform's local x and y in step with them.
 * Sizes come from the fields, recursively up the parents. Positions live in the Transform once it
 * is bound: boundReference_ and boundParent_ record what it was placed against, and the anchored
 * position is the difference. Layout compares that record with the current parent and reference to
 * decide whether to move the object or only measure it again.
 */
#include "engine/ui/RectTransform.h"

#include "engine/cameras/Screen.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRegistry.h"

namespace tf {

void RectTransform::Describe(TypeBuilder<RectTransform>& b) {
  b.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredData_)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

namespace {
// The screen's safe area in pixels: its bottom-left corner and its size.
Vec2 SafeOrigin() {
  const ScreenInsets in = Screen::safeInsets();
  return {in.left, in.bottom};
}
Vec2 SafeSize() {
  const ScreenInsets in = Screen::safeInsets();
  return {static_cast<float>(Screen::width()) - in.left - in.right,
          static_cast<float>(Screen::height()) - in.top - in.bottom};
}

// Divides by the scale because the overlay root's Transform multiplies by it: a safe width of 1000
// pixels at scale 2 is 500 units.
Vec2 ScreenSize(const Canvas& canvas) {
  return SafeSize() / canvas.effectiveScale();
}

// Puts the pivot at the local origin: pivot 0.5, 0.5 and size 100 x 40 give a corner at -50, -20.
Rect PivotRect(Vec2 pivot, Vec2 size) {
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}
}  // namespace

RectTransform::~RectTransform() {
  if (UiRegistry* registry = UiRegistry::Find(*this)) registry->Remove(*this);
}

void RectTransform::OnEnable() {
  UiRegistry::Of(scene()).Add(*this);
}

void RectTransform::OnDisable() {
  UiRegistry::Of(scene()).Remove(*this);
}

// Looks at the immediate parent only, so a plain object in between ends the chain of rectangles.
RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p ? p->object().GetComponent<RectTransform>() : nullptr;
}

bool RectTransform::drivenByScreen() const {
  if (parentRect()) return false;
  const Canvas* c = object().GetComponent<Canvas>();
  return c && c->renderMode == RenderMode::ScreenSpaceOverlay;
}

Rect RectTransform::rect() const {
  if (drivenByScreen()) return PivotRect(pivot, ScreenSize(*object().GetComponent<Canvas>()));
  const RectTransform* p = parentRect();
  const Vec2 parentSize = p ? p->rect().size() : Vec2{0.0f, 0.0f};
  return PivotRect(pivot, parentSize * (anchorMax - anchorMin) + sizeDelta);
}

// With anchors 0 to 1, pivot 0.25 and a parent spanning -100 to 100, the reference is -100 + 200 *
// 0.25 = -50.
Vec2 RectTransform::AnchorReferenceIn(const Rect* parent) const {
  if (!parent) return {0.0f, 0.0f};
  const Vec2 frac = anchorMin + (anchorMax - anchorMin) * pivot;
  return parent->min() + parent->size() * frac;
}

Vec2 RectTransform::AnchorReference() const {
  const RectTransform* p = parentRect();
  if (!p) return {0.0f, 0.0f};
  const Rect pr = p->rect();
  return AnchorReferenceIn(&pr);
}

HandleId RectTransform::ParentId() const {
  const Transform* p = transform().parent();
  return p ? p->object().handle() : HandleId{};
}

// While the parent is the same, the recorded reference is used even if anchors have changed since,
// because the Transform has not been moved to the new one yet. After re-parenting the record means
// nothing, so the reference is computed.
Vec2 RectTransform::CurrentBase() const {
  return bound_ && boundParent_ == ParentId() ? boundReference_ : AnchorReference();
}

// Starts from the current local position so that z is kept.
void RectTransform::Bind(Vec2 ref) {
  Transform& t = transform();
  Vec3 lp = t.localPosition();
  lp.x = ref.x + anchoredData_.x;
  lp.y = ref.y + anchoredData_.y;
  t.SetLocalPosition(lp);
  boundReference_ = ref;
  boundParent_ = ParentId();
  bound_ = true;
}

// Does nothing if SetAnchoredPosition or a layout has already bound the object.
void RectTransform::Awake() {
  if (!bound_) Bind(AnchorReference());
}

Vec2 RectTransform::anchoredPosition() const {
  // Before binding, the Transform does not yet reflect the scene data.
  if (!bound_) return anchoredData_;
  return Vec2{transform().localPosition()} - CurrentBase();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  anchoredData_ = position;
  // The stored reference belongs to another parent or was never set, so bind afresh.
  if (!bound_ || boundParent_ != ParentId()) {
    Bind(AnchorReference());
    return;
  }
  Vec3 lp = transform().localPosition();
  lp.x = boundReference_.x + position.x;
  lp.y = boundReference_.y + position.y;
  transform().SetLocalPosition(lp);
}

void RectTransform::ApplyLayout() {
  const RectTransform* p = parentRect();
  const Rect parent = p ? p->rect() : Rect{};
  ApplyLayoutIn(p ? &parent : nullptr,
                drivenByScreen() ? object().GetComponent<Canvas>() : nullptr);
}

Rect RectTransform::ApplyLayoutIn(const Rect* parent, const Canvas* screenCanvas) {
  Transform& t = transform();
  if (screenCanvas) {
    const float s = screenCanvas->effectiveScale();
    const Vec2 origin = SafeOrigin();
    const Vec2 screen = SafeSize();
    t.SetLocalPosition({origin.x + screen.x * pivot.x, origin.y + screen.y * pivot.y, 0.0f});
    t.SetLocalRotation(kQuatIdentity);
    t.SetLocalScale({s, s, s});
    // The overlay root is measured from zero, so its anchored position equals its pixel position.
    anchoredData_ = Vec2{t.localPosition()};
    boundReference_ = {0.0f, 0.0f};
    boundParent_ = ParentId();
    bound_ = true;
    return PivotRect(pivot, ScreenSize(*screenCanvas));
  }
  const Rect own = PivotRect(
      pivot, (parent ? parent->size() : Vec2{0.0f, 0.0f}) * (anchorMax - anchorMin) + sizeDelta);
  if (!bound_) {
    Bind(AnchorReferenceIn(parent));
    return own;
  }
  if (boundParent_ != ParentId()) {
    // Re-parented: the Transform already holds the pose to keep; measure it from the new parent.
    boundReference_ = AnchorReferenceIn(parent);
    boundParent_ = ParentId();
  } else {
    const Vec2 ref = AnchorReferenceIn(parent);
    // Moves by the change in reference, not to an absolute place, so direct moves of the Transform
    // survive. If the reference goes from 50 to 80, local x 60 becomes 90 and the anchored
    // position stays 10.
    if (ref != boundReference_) {
      Vec3 lp = t.localPosition();
      lp.x += ref.x - boundReference_.x;
      lp.y += ref.y - boundReference_.y;
      t.SetLocalPosition(lp);
      boundReference_ = ref;
    }
  }
  anchoredData_ = Vec2{t.localPosition()} - boundReference_;
  return own;
}

// Goes up to the topmost linked rectangle first, then places downwards, so parents are placed
// before their children.
void RectTransform::ForceUpdate() {
  if (RectTransform* p = parentRect()) p->ForceUpdate();
  ApplyLayout();
}

bool RectTransform::TakeSizeChange() {
  return TakeSizeChange(rect().size());
}

bool RectTransform::TakeSizeChange(Vec2 size) {
  // hasSize_ makes the first call report a change even for a zero size, which would equal the
  // initial lastSize_.
  if (hasSize_ && size == lastSize_) return false;
  hasSize_ = true;
  lastSize_ = size;
  return true;
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() {
  ForceUpdate();
  const Rect r = rect();
  const Transform& t = transform();
  return {t.TransformPoint({r.x, r.y, 0.0f}), t.TransformPoint({r.x, r.y + r.height, 0.0f}),
          t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f}),
          t.TransformPoint({r.x + r.width, r.y, 0.0f})};
}

// Solves the size formula for sizeDelta: size 150 in a parent 200 wide with anchors 0 to 1 gives
// -50. The Transform is not moved here.
void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  const RectTransform* p = parentRect();
  const Vec2 parentSize = p ? p->rect().size() : Vec2{0.0f, 0.0f};
  const int i = axis == RectAxis::Horizontal ? 0 : 1;
  sizeDelta[i] = size - parentSize[i] * (anchorMax[i] - anchorMin[i]);
}

SceneObject* CreateUiObject(Scene& scene, std::string name, Transform* parent) {
  SceneObject* o = scene.CreateObject(std::move(name), parent);
  o->AddComponent<RectTransform>();
  return o;
}

}  // namespace tf
