// Rectangles placed by anchors and pivots, as a designer lays out panels, and the callback
// game code gets when a rectangle changes size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cameras/Screen.h"
#include "engine/loop/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/ExpectVec.h"

namespace tf {
namespace {

// Placed positions and corners may be off by a thousandth of a unit through float rounding; the
// checks written with EXPECT_EQ demand the exact value instead.
constexpr float kTol = 1e-3f;

constexpr ExpectVecWithin ExpectVec{kTol};

// Tests build rectangles with Add, let engine.Step() lay them out, then compare sizes, positions
// or callbacks with numbers worked out by hand. Unless a test changes the screen or the scale, one
// canvas unit is one pixel and the middle is {640, 360}, so the panel covers x 440 to 840 and y
// 260 to 460.
class UiLayoutTest : public ::testing::Test {
 protected:
  // The anchored position is written last because SetAnchoredPosition moves the transform at once,
  // and where an offset lands depends on the anchors, which must hold their final values by then.
  RectTransform* Add(const std::string& name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax,
                     Vec2 pivot, Vec2 position, Vec2 size) {
    SceneObject* o = CreateUiObject(scene, name, parent);
    auto* rt = o->GetComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return rt;
  }
  // Gives the pivot's place, not the rectangle's centre, with z dropped; under an overlay canvas
  // that is a screen pixel.
  Vec2 World(const RectTransform* rt) const { return Vec2{rt->transform().position()}; }

  // Declaration order matters, since members are initialized from top to bottom: the scene comes
  // from the engine, the canvas goes into the scene, and the panel's Add call uses both.
  Engine engine;
  Scene& scene = engine.scene();
  EventSystem& ui = AttachUi(engine);
  Canvas* canvas = CreateCanvas(scene, "Canvas");
  // A 400 x 200 panel in the middle of the screen.
  RectTransform* panel = Add("Panel", &canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                             {0.5f, 0.5f}, {0, 0}, {400, 200});
};

// One rectangle's settings and the results expected for two panel sizes. The local values are
// offsets from the panel's centre, because the panel's own pivot lies there.
struct AnchorCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  // In the 400 x 200 panel, then after the panel grows to 800 x 400.
  Vec2 size, local, grownSize, grownLocal;
};

// A size is the anchor span plus sizeDelta; a local position is the point at the pivot's share of
// that span plus the offset. With insets, 400 - 20 by 200 - 40 gives 380 by 160, and the pivot
// lands on {-200 + 10, -100 + 20} = {-190, -80}. In the last case {-200 + 60, -100 + 40} = {-140,
// -60}, so the 60 by 40 box exactly fills the panel's corner.
const AnchorCase kAnchorCases[] = {
    {"fixed in the middle",
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {10, 20},
     {100, 50},
     {100, 50},
     {10, 20},
     {100, 50},
     {10, 20}},
    {"stretched over the parent",
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {0, 0},
     {0, 0},
     {400, 200},
     {0, 0},
     {800, 400},
     {0, 0}},
    {"stretched with insets, pivot bottom-left",
     {0, 0},
     {1, 1},
     {0, 0},
     {10, 20},
     {-20, -40},
     {380, 160},
     {-190, -80},
     {780, 360},
     {-390, -180}},
    {"pinned to the top-right corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {-5, -5},
     {50, 30},
     {50, 30},
     {195, 95},
     {50, 30},
     {395, 195}},
    {"stretched across, fixed height",
     {0, .5f},
     {1, .5f},
     {.5f, 0},
     {0, 10},
     {0, 30},
     {400, 30},
     {0, 10},
     {800, 30},
     {0, 10}},
    {"pinned bottom-left, pivot top-right",
     {0, 0},
     {0, 0},
     {1, 1},
     {60, 40},
     {60, 40},
     {60, 40},
     {-140, -60},
     {60, 40},
     {-340, -160}},
};

TEST_F(UiLayoutTest, AnchorsAndPivotPlaceChildrenAndFollowTheParentsSize) {
  std::vector<RectTransform*> children;
  for (const AnchorCase& c : kAnchorCases)
    children.push_back(Add(c.name, &panel->transform(), c.anchorMin, c.anchorMax, c.pivot,
                           c.position, c.sizeDelta));
  engine.Step();
  for (size_t i = 0; i < children.size(); ++i) {
    const AnchorCase& c = kAnchorCases[i];
    const RectTransform* rt = children[i];
    ExpectVec(rt->rect().size(), c.size, std::string(c.name) + ": size");
    // A rect is measured from its own pivot, so a 50 by 30 box with a top-right pivot has its
    // minimum at {-50, -30}.
    ExpectVec(rt->rect().min(), -c.pivot * c.size,
              std::string(c.name) + ": rect is pivot-relative");
    ExpectVec(Vec2{rt->transform().localPosition()}, c.local, std::string(c.name) + ": local");
    ExpectVec(World(rt), Vec2{640, 360} + c.local, std::string(c.name) + ": screen pixel");
  }

  // Doubling the panel tells anchors from offsets: the anchored part of a placement doubles while
  // the offset stays, as when 200 - 5 = 195 becomes 400 - 5 = 395.
  panel->sizeDelta = {800, 400};
  engine.Step();
  for (size_t i = 0; i < children.size(); ++i) {
    const AnchorCase& c = kAnchorCases[i];
    const RectTransform* rt = children[i];
    ExpectVec(rt->rect().size(), c.grownSize, std::string(c.name) + ": grown size");
    ExpectVec(Vec2{rt->transform().localPosition()}, c.grownLocal,
              std::string(c.name) + ": grown local");
    ExpectVec(rt->anchoredPosition(), c.position, std::string(c.name) + ": anchored position kept");
  }
}

TEST_F(UiLayoutTest, RectIsCurrentAsSoonAsFieldsChangeAndCornersBringPositionsUpToDate) {
  RectTransform* child = Add("Child", &panel->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
  // Lays out the old size first, so a corner left stale would read {440, 260} and fail the checks
  // below.
  engine.Step();
  panel->sizeDelta = {600, 300};
  EXPECT_EQ(child->rect(), (Rect{0, 0, 600, 300})) << "no frame needed to read the new size";
  // No frame has run since the resize. Half the new size comes off the panel's centre, 640 - 300 =
  // 340 and 360 - 150 = 210, and the corners run clockwise from there.
  const auto corners = child->GetWorldCorners();
  ExpectVec(Vec2{corners[0]}, {340, 210}, "bottom-left");
  ExpectVec(Vec2{corners[1]}, {340, 510}, "top-left");
  ExpectVec(Vec2{corners[2]}, {940, 510}, "top-right");
  ExpectVec(Vec2{corners[3]}, {940, 210}, "bottom-right");
}

TEST_F(UiLayoutTest, OverlayCanvasMapsCanvasUnitsToScreenPixels) {
  Screen::SetResolution(1000, 500);
  // Two pixels per canvas unit turn the 1000 by 500 screen into a canvas of 500 by 250 units;
  // anchors work in units, world positions in pixels.
  canvas->scaleFactor = 2.0f;
  RectTransform* corner =
      Add("Corner", &canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20});
  RectTransform* top =
      Add("Top", &canvas->transform(), {.5f, 1}, {.5f, 1}, {.5f, 1}, {0, 0}, {50, 10});
  engine.Step();
  EXPECT_EQ(canvas->GetComponent<RectTransform>()->rect().size(), (Vec2{500, 250}));
  ExpectVec(World(corner), {20, 20}, "offset of 10 canvas units is 20 pixels");
  ExpectVec(World(top), {500, 500}, "top edge of the screen");
  ExpectVec(Vec2{corner->GetWorldCorners()[2]}, {60, 60}, "a 20-unit square is 40 pixels");

  // The scale stays 2, so the canvas is now 400 by 300 units and its top middle, {200, 300}, falls
  // on pixel {400, 600}.
  Screen::SetResolution(800, 600);
  engine.Step();
  ExpectVec(World(top), {400, 600}, "follows the screen size");
}

TEST_F(UiLayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
  RectTransform* element =
      Add("Element", &canvas->transform(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10});
  engine.Step();
  element->transform().SetPosition({200, 300, 0});
  // The anchors sit at the screen's middle, so the offset is 200 - 640 = -440 and 300 - 360 = -60,
  // with no layout in between.
  ExpectVec(element->anchoredPosition(), {-440, -60}, "read at once");
  engine.Step();
  ExpectVec(World(element), {200, 300}, "layout keeps where game code put it");
  element->SetAnchoredPosition({5, 6});
  ExpectVec(World(element), {645, 366}, "written at once");
}

TEST_F(UiLayoutTest, ReparentingKeepsTheWorldPoseAndThenFollowsTheNewParent) {
  RectTransform* cell = Add("Cell", &panel->transform(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 40});
  RectTransform* shadow =
      Add("Shadow", &canvas->transform(), {0, 0}, {0, 0}, {.5f, .5f}, {30, 30}, {44, 44});
  engine.Step();
  // Keeping the world pose changes what the offset is measured from: the shadow's {0, 0} anchors
  // now mean the cell's bottom-left corner. Once moved onto the cell's pivot it is {40, 40} from
  // there, and that offset carries it along later.
  shadow->transform().SetParent(&cell->transform(), true);
  shadow->transform().SetPosition(cell->transform().position());
  engine.Step();
  ExpectVec(World(shadow), World(cell), "on the cell");
  // The panel's top-right corner moves to {640 + 300, 360 + 200}, and the cell's pivot is pinned
  // to it.
  panel->sizeDelta = {600, 400};
  engine.Step();
  ExpectVec(World(cell), {940, 560}, "cell follows the panel's corner");
  ExpectVec(World(shadow), World(cell), "shadow follows its new parent");
}

// Records the rectangle each time it is told that the size changed, as the palette does.
struct SizeWatcher {
  // The listener holds this watcher's address, so the watcher must stay in place for as long as rt
  // can report a resize.
  explicit SizeWatcher(RectTransform* rt) {
    rt->onSizeChanged.AddListener([this, rt] {
      // The rect is read inside the callback, which shows that the new size is already in force
      // when listeners run.
      const Rect r = rt->rect();
      seen.push_back({r.width, r.height, r.center().x, r.center().y});
    });
  }
  std::vector<Vec4> seen;
};

TEST_F(UiLayoutTest, SizeChangeCallbackFiresOnceAfterEachResizeAndNeverForAMove) {
  RectTransform* palette =
      Add("Palette", &panel->transform(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50});
  RectTransform* stretched =
      Add("Stretched", &panel->transform(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  SizeWatcher p(palette), s(stretched);

  engine.Step();
  EXPECT_EQ(p.seen.size(), 1u) << "the first layout reports the starting size";
  EXPECT_EQ(s.seen.size(), 1u);
  engine.Run(3);
  palette->SetAnchoredPosition({50, 50});
  // A new pivot shifts the rect around its origin but leaves width and height alone, so it must
  // not count as a resize.
  palette->pivot = {0, 0};
  palette->sizeDelta = {100, 50};  // same size written again
  engine.Run(2);
  EXPECT_EQ(p.seen.size(), 1u) << "moving and rewriting the same size is no resize";

  palette->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 300);
  palette->SetSizeWithCurrentAnchors(RectAxis::Vertical, 80);
  // The centre is recorded relative to the pivot: with the pivot back in the middle it is {0, 0},
  // where a {0, 0} pivot would give {150, 40}.
  palette->pivot = {.5f, .5f};
  EXPECT_EQ(p.seen.size(), 1u) << "reported after layout, not when the field is written";
  engine.Step();
  ASSERT_EQ(p.seen.size(), 2u) << "two axes changed in one frame: one callback";
  EXPECT_EQ(p.seen.back(), (Vec4{300, 80, 0, 0}));
  EXPECT_EQ(s.seen.size(), 1u) << "a sibling's resize is not this rectangle's";

  panel->sizeDelta = {500, 300};
  engine.Step();
  EXPECT_EQ(s.seen.size(), 2u) << "a stretched child resizes with its parent";
  EXPECT_EQ(s.seen.back(), (Vec4{500, 300, 0, 0}));
  EXPECT_EQ(p.seen.size(), 2u) << "a fixed-size child does not";
}

TEST_F(UiLayoutTest, HiddenRectanglesReportTheirResizeWhenShownAgain) {
  RectTransform* box = Add("Box", &panel->transform(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  SizeWatcher w(box);
  engine.Step();
  // The panel shrinks while the box is inactive, so the box's size changes unreported; the change
  // must still be noticed after reactivation, and reported once.
  box->object().SetActive(false);
  panel->sizeDelta = {10, 10};
  engine.Run(2);
  EXPECT_EQ(w.seen.size(), 1u);
  box->object().SetActive(true);
  engine.Step();
  EXPECT_EQ(w.seen.size(), 2u);
}

TEST_F(UiLayoutTest, InstancingAPanelKeepsItsLayoutAndButtonWiring) {
  RectTransform* button =
      Add("Button", &panel->transform(), {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {80, 30});
  auto* image = button->object().AddComponent<Image>();
  auto* b = button->object().AddComponent<Button>();
  b->targetGraphic = image;
  engine.Step();

  // The copy hangs under the same canvas with the same anchors, so its button must land on the
  // same pixel, {840 - 10, 260 + 10}.
  SceneObject* copy = scene.Instantiate(panel->object(), &canvas->transform());
  auto* copyButton = copy->transform().Find("Button")->object().GetComponent<RectTransform>();
  engine.Step();
  ExpectVec(copyButton->anchoredPosition(), {-10, 10}, "anchored position copied");
  ExpectVec(World(copyButton), World(button), "same place as the original");
  EXPECT_EQ(copyButton->sizeDelta, (Vec2{80, 30}));
  // A reference to a component inside the copied tree has to point at the copy's counterpart; left
  // on the source, a press on the copy would tint the wrong image.
  EXPECT_EQ(copyButton->GetComponent<Button>()->targetGraphic.get(),
            copyButton->GetComponent<Image>())
      << "the copy's button tints its own image";
}

}  // namespace
}  // namespace tf
