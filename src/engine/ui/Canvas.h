#pragma once
// Canvas: the root of a tree of user-interface objects. Put it on an object with a
// RectTransform (CreateCanvas does both).
//
// - ScreenSpaceOverlay: the canvas covers the screen and is drawn over everything; a world
//   position on it is a screen pixel (origin bottom-left). It should be a root object. Its
//   rectangle is the screen size divided by scaleFactor and its scale is scaleFactor, so
//   children laid out in canvas units land on scaled pixels.
// - WorldSpace: the canvas is a rectangle in the scene (sizeDelta, placed by its Transform),
//   seen through the main camera.
// How an overlay canvas's units map to pixels (uiScaleMode):
// - ConstantPixelSize: scaleFactor pixels per unit.
// - ScaleWithScreenSize: units are density-independent (a unit is at least minUnitDp dp, a dp
//   being pixelRatio pixels) and the canvas is laid out for referenceResolution, turned to the
//   screen's orientation: the scale is the screen's size in dp over the reference, by width
//   (matchWidthOrHeight 0) or height (1) or between (in log space); in portrait both the
//   reference and the match are turned, so 1 always matches the short sides. The canvas never
//   gets smaller than minimumSize units (turned the same way): on a screen too small in dp for
//   both, fitting the screen wins. The screen here is its safe area (Screen::safeInsets()).
// Between canvases, overlay canvases are above world-space ones, then a higher sortingOrder is
// above a lower one. Within a canvas, later objects in tree order are drawn above earlier ones.
#include <string>

#include "core/Vec.h"

#include "engine/data/Enum.h"
#include "engine/scene/Component.h"
#include "engine/types/TypeDesc.h"

namespace tf {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

template <>
struct EnumNames<CanvasScaleMode> {
  static constexpr EnumEntry<CanvasScaleMode> entries[] = {
      {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
      {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
};

template <>
struct EnumNames<RenderMode> {
  static constexpr EnumEntry<RenderMode> entries[] = {
      {RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
      {RenderMode::WorldSpace, "WorldSpace"}};
};

class Canvas final : public Component {
 public:
  ~Canvas() override;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Canvas units to screen pixels for an overlay canvas; a non-positive value reads as 1.
  float scaleFactor = 1.0f;
  int sortingOrder = 0;
  CanvasScaleMode uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  Vec2 referenceResolution{640.0f, 360.0f};
  float matchWidthOrHeight = 1.0f;
  float minUnitDp = 1.0f;
  Vec2 minimumSize{320.0f, 180.0f};

  static void Describe(TypeBuilder<Canvas>& b);

  // An overlay canvas takes its place over the screen at once, so game code can place things
  // on it by screen pixel before the first layout.
  void Awake() override;
  // Listed with the UI registry while enabled on an active object.
  void OnEnable() override;
  void OnDisable() override;

  // Pixels per canvas unit on the current screen.
  float effectiveScale() const;
  // The ScaleWithScreenSize rule on its own: pixels per canvas unit for a screen (or safe area)
  // of screenPx pixels at pixelRatio pixels per dp.
  float PixelsPerUnit(Vec2 screenPx, float pixelRatio) const;
  // The outermost canvas this one is nested in (itself when it is a root canvas).
  Canvas* rootCanvas() const;
  bool isRootCanvas() const { return rootCanvas() == this; }

 private:
  friend struct UiRegistryAccess;
  int registrySlot_ = -1;
};

// A canvas object (with its RectTransform) as a scene root.
Canvas* CreateCanvas(Scene& scene, std::string name,
                     RenderMode mode = RenderMode::ScreenSpaceOverlay);

}  // namespace tf
