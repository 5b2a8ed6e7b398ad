/*
 * Works out how many pixels a canvas unit covers, keeps the scene's UI registry informed of
 * enabled canvases, and creates canvas objects. The scale is either the fixed factor or computed
 * afresh from the current safe area on each call, so nothing cached needs refreshing after a
 * resize. Nested canvases find their root by walking up the transforms.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/cameras/Screen.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistry.h"

namespace tf {

void Canvas::Describe(TypeBuilder<Canvas>& b) {
  b.Field("renderMode", &Canvas::renderMode)
      .Field("scaleFactor", &Canvas::scaleFactor)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("uiScaleMode", &Canvas::uiScaleMode)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("minUnitDp", &Canvas::minUnitDp)
      .Field("minimumSize", &Canvas::minimumSize);
}

float Canvas::PixelsPerUnit(Vec2 screenPx, float pixelRatio) const {
  // Written as negated comparisons so that NaN also falls back to 1.
  if (!(pixelRatio > 0.0f) || !(screenPx.x > 0.0f) || !(screenPx.y > 0.0f)) return 1.0f;
  const bool portrait = screenPx.y > screenPx.x;
  const auto turned = [portrait](Vec2 v) {
    const bool vPortrait = v.y > v.x;
    return vPortrait == portrait ? v : Vec2{v.y, v.x};
  };
  const Vec2 reference = turned(referenceResolution);
  const Vec2 minimum = turned(minimumSize);
  // A 1080x1920 screen turns 640x360 into 360x640 and match 1 into 0, so the short side still
  // decides. A square reference is equal after turning and keeps its match.
  const bool referenceTurned = !(reference == referenceResolution);
  const float match =
      std::clamp(referenceTurned ? 1.0f - matchWidthOrHeight : matchWidthOrHeight, 0.0f, 1.0f);
  const Vec2 dp = screenPx / pixelRatio;
  float perUnitDp = 1.0f;
  if (reference.x > 0.0f && reference.y > 0.0f) {
    // Blending logarithms balances opposite ratios: width ratio 2 and height ratio 0.5 give 1 and
    // -1, so match 0.5 yields scale 1, not the plain average 1.25.
    const float byWidth = std::log2(dp.x / reference.x);
    const float byHeight = std::log2(dp.y / reference.y);
    perUnitDp = std::exp2(byWidth + (byHeight - byWidth) * match);
  }
  // The floor comes before the caps so that fitting wins: 300x200 pixels at ratio 1 with the
  // defaults is raised from 0.56 to 1, then capped to 300/320.
  float perUnitPx = std::max(perUnitDp, minUnitDp) * pixelRatio;
  if (minimum.x > 0.0f) perUnitPx = std::min(perUnitPx, screenPx.x / minimum.x);
  if (minimum.y > 0.0f) perUnitPx = std::min(perUnitPx, screenPx.y / minimum.y);
  return perUnitPx > 0.0f ? perUnitPx : 1.0f;
}

float Canvas::effectiveScale() const {
  if (uiScaleMode == CanvasScaleMode::ScaleWithScreenSize) {
    const ScreenInsets in = Screen::safeInsets();
    const Vec2 safe{static_cast<float>(Screen::width()) - in.left - in.right,
                    static_cast<float>(Screen::height()) - in.top - in.bottom};
    return PixelsPerUnit(safe, Screen::pixelRatio());
  }
  return scaleFactor > 0.0f ? scaleFactor : 1.0f;
}

Canvas::~Canvas() {
  if (UiRegistry* registry = UiRegistry::Find(*this)) registry->Remove(*this);
}

void Canvas::OnEnable() {
  UiRegistry::Of(scene()).Add(*this);
}

void Canvas::OnDisable() {
  UiRegistry::Of(scene()).Remove(*this);
}

void Canvas::Awake() {
  if (RectTransform* rt = GetComponent<RectTransform>()) rt->ForceUpdate();
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  // Goes on to the top without stopping at the first canvas, so the last one found is the
  // outermost.
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    if (Canvas* c = t->object().GetComponent<Canvas>()) root = c;
  }
  return root;
}

Canvas* CreateCanvas(Scene& scene, std::string name, RenderMode mode) {
  SceneObject* o = CreateUiObject(scene, std::move(name));
  auto* canvas = o->AddComponent<Canvas>();  // placed over the screen as an overlay
  canvas->renderMode = mode;
  if (mode == RenderMode::WorldSpace) {
    // Awake ran while the mode was still the overlay default, so its screen placement is undone
    // here.
    o->transform().SetLocalPosition(vec3::zero);
    o->transform().SetLocalScale(vec3::one);
  }
  return canvas;
}

}  // namespace tf
