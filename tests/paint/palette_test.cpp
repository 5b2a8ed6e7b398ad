// The colour palette as the player sees it: tapping a cell announces its colour and moves the
// selection marker onto it, presses on the background pick nothing, every cell dresses itself
// with a look of its own on its first frame, and the background's material follows the
// palette's rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/loop/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "paint/ColorsManager.h"
#include "paint/PaletteCell.h"
#include "support/MouseGesture.h"

namespace tf {
namespace {

constexpr Color kRed{0.9f, 0.1f, 0.1f, 1.0f};
constexpr Color kBlue{0.1f, 0.3f, 0.9f, 1.0f};

// A material whose shader declares the palette's rectangle.
std::shared_ptr<Material> RectMaterial() {
  // The shader declares "_Rect" as a vector, which is the property the tests read back from the
  // material. Until a palette writes it, it reads as zero.
  ShaderProperty rect;
  rect.name = "_Rect";
  rect.type = ShaderPropertyType::Vector;
  return Material::Create(Shader::Create("Palette", {rect}, Shader::kQueueTransparent));
}

// The z angle of a rotation that turns only about z, in degrees 0..360.
float ZAngle(Quat q) {
  // A turn by angle a about z has z = sin(a/2) and w = cos(a/2), so atan2 gives half the angle.
  // For 270 degrees that is 135, doubled to 270. The negated quaternion, which is the same
  // rotation, gives -45, doubled to -90, and the loop below lifts that to 270 as well.
  float deg = 2.0f * std::atan2(q.z, q.w) * 57.2957795f;
  while (deg < 0.0f)
    deg += 360.0f;
  // Doubling can give exactly 360 (z = 0, w = -1), which must come out as 0.
  while (deg >= 360.0f)
    deg -= 360.0f;
  return deg;
}

// A palette laid out like the game's: the background with the palette component and, beside it
// under the same parent, the content holding the cells; the marker starts on the first cell.
class PaletteTest : public ::testing::Test {
 protected:
  // Runs after the member initialisers below, so the UI and the canvas are already attached when
  // input is.
  PaletteTest() { AttachInput(engine); }

  SceneObject* Ui(const std::string& name, Transform* parent, Vec2 center, Vec2 size) {
    SceneObject* o = CreateUiObject(scene, name, parent);
    auto* rt = o->GetComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(center - Vec2(640, 360));
    return o;
  }

  // Needs Build to have set content and palette first. The cell's Cells list stays empty here, so
  // a test that wants a look chosen must fill it before the next step.
  PaletteCell* AddCell(const std::string& name, Vec2 center, Color color) {
    SceneObject* o = Ui(name, &content->transform(), center, {64, 64});
    auto* image = o->AddComponent<Image>();
    image->color = color;
    auto* cell = o->AddComponent<PaletteCell>();
    cell->imageCell = image;
    cell->colorsManager = palette;
    return cell;
  }

  void Build() {
    // Made inactive and switched on once its fields are set, as a scene file is loaded.
    SceneObject* background = Ui("Palette Background", &canvas->transform(), {640, 100}, {300, 80});
    background->SetActive(false);
    auto* raw = background->AddComponent<RawImage>();
    raw->material = RectMaterial();
    palette = background->AddComponent<ColorsManager>();
    palette->image = raw;
    content = Ui("Palette", &canvas->transform(), {640, 100}, {300, 80});
    palette->Palette = content;
    background->SetActive(true);
    red = AddCell("Red", {560, 100}, kRed);
    blue = AddCell("Blue", {720, 100}, kBlue);
    SceneObject* shadow = Ui("Cell Shadow", &red->transform(), {560, 100}, {80, 80});
    // The marker is larger than a cell, 80 against 64, so as a raycast target it could take
    // presses meant for the cell it marks.
    shadow->AddComponent<Image>()->raycastTarget = false;
    // The tilt is no multiple of a quarter turn, so a marker that took over a cell's rotation
    // would show it.
    shadow->transform().SetLocalEulerAngles({0, 0, 15});
    palette->CellShadow = &shadow->transform();
    palette->onColorPicked.AddListener([this](Color c) { picked.push_back(c); });
    // Gives the palette and both cells their first frame, so the tests start from a settled state.
    engine.Step();
  }

  void Gesture(const std::vector<Vec2>& path) { MouseGesture(engine, path); }
  // Reads the cell's position at the time of the tap instead of repeating the layout's numbers. A
  // path of one point is a press and release on the spot.
  void Tap(const PaletteCell* cell) {
    const Vec3 p = cell->transform().position();
    Gesture({{p.x, p.y}});
  }
  // The marker is a child of the cell it marks, so its parent tells which cell is selected.
  Transform* ShadowParent() const { return palette->CellShadow->parent(); }

  // Members are initialised in the order they are declared: scene, ui and canvas are all made from
  // the engine, so it has to stay first.
  Engine engine;
  Scene& scene = engine.scene();
  EventSystem& ui = AttachUi(engine);
  Canvas* canvas = CreateCanvas(scene, "Canvas");
  ColorsManager* palette = nullptr;
  SceneObject* content = nullptr;
  PaletteCell* red = nullptr;
  PaletteCell* blue = nullptr;
  std::vector<Color> picked;
};

// Two entries are expected, not one: picking the colour that is already selected still raises the
// event.
TEST_F(PaletteTest, TappingTheMarkedCellAgainAnnouncesItsColourAgain) {
  Build();
  Tap(red);
  Tap(red);
  EXPECT_EQ(picked, (std::vector<Color>{kRed, kRed}));
  EXPECT_EQ(ShadowParent(), &red->transform());
}

TEST_F(PaletteTest, TapsOnTwoCellsAnnounceInTapOrderAndTheMarkerEndsOnTheSecond) {
  Build();
  red->transform().SetLocalEulerAngles({0, 0, 90});
  blue->transform().SetLocalEulerAngles({0, 0, 270});
  // Taken after the cells are turned, because the marker hangs under the red one and turns with
  // it: 90 + 15 = 105 degrees. It must still be 105 under the blue cell; keeping the local 15
  // degrees instead would give 270 + 15 = 285.
  const Quat shadowRotation = palette->CellShadow->rotation();
  Tap(red);
  Tap(blue);
  EXPECT_EQ(picked, (std::vector<Color>{kRed, kBlue}));
  EXPECT_EQ(ShadowParent(), &blue->transform());
  const Vec3 shadowAt = palette->CellShadow->position();
  const Vec3 blueAt = blue->transform().position();
  EXPECT_NEAR(shadowAt.x, blueAt.x, 1e-3f);
  EXPECT_NEAR(shadowAt.y, blueAt.y, 1e-3f);
  EXPECT_NEAR(ZAngle(palette->CellShadow->rotation()), ZAngle(shadowRotation), 1e-2f)
      << "the marker keeps its own rotation on a turned cell";
}

TEST_F(PaletteTest, ACellPicksTheColourItShowsNow) {
  Build();
  const Color green{0.2f, 0.8f, 0.3f, 1.0f};
  // Changed after the cell's first frame, so a colour remembered from then would come out blue and
  // fail.
  blue->imageCell->color = green;
  Tap(blue);
  EXPECT_EQ(picked, (std::vector<Color>{green}));
}

TEST_F(PaletteTest, PressesDragsAndReleasesOnTheBackgroundPickNothing) {
  struct Case {
    const char* name;
    std::vector<Vec2> path;
  };
  // Points on the background between and beside the cells.
  const Vec2 left{510, 70}, middle{640, 100}, right{780, 125};
  // The cases share one palette and picked is not cleared between them, so a stray pick in one
  // case also fails those after it.
  const Case cases[] = {
      {"tap", {middle}},
      {"press and drag along the background", {left, middle, right}},
      {"press on the background, drag over a cell and release there", {middle, {720, 100}}},
  };
  Build();
  for (const Case& c : cases) {
    Gesture(c.path);
    EXPECT_TRUE(picked.empty()) << c.name;
    EXPECT_EQ(ShadowParent(), &red->transform()) << c.name;
    EXPECT_TRUE(content->activeSelf()) << c.name;
  }
  // Shows that the cases above did press on something: without a hit on the background they would
  // pass for want of a target.
  ASSERT_EQ(ui.Raycast(middle), &palette->object()) << "the background takes these presses";
}

TEST_F(PaletteTest, ThePaletteRectangleReachesTheBackgroundMaterial) {
  struct Case {
    Vec2 pivot;
    Vec2 size;
    Vec4 rect;
  };
  // The last two numbers are the rectangle's centre measured from its pivot, (0.5 - pivot) * size.
  // A pivot of (0, 0) on 300 x 80 gives (150, 40); a pivot of (0.5, 1) on 620 x 96 gives (0, -48).
  const Case cases[] = {
      {{0.5f, 0.5f}, {300, 80}, {300, 80, 0, 0}},
      {{0.0f, 0.0f}, {300, 80}, {300, 80, 150, 40}},
      {{0.5f, 1.0f}, {620, 96}, {620, 96, 0, -48}},
  };
  Build();
  auto* rt = palette->GetComponent<RectTransform>();
  for (const Case& c : cases) {
    rt->pivot = c.pivot;
    rt->sizeDelta = c.size + Vec2(1, 1);  // a change of size first, so each case raises it
    // The in-between size needs a frame of its own. The first case ends on the size Build already
    // set, so two writes within one frame would leave no change to notice.
    engine.Step();
    rt->sizeDelta = c.size;
    engine.Step();
    const Vec4 got = palette->image->material->GetVector("_Rect");
    EXPECT_EQ(got, c.rect) << "pivot " << c.pivot.x << "," << c.pivot.y;
  }
}

// Builds its own background without Build, to keep hold of the material that was assigned. This
// palette has neither content nor marker set.
TEST_F(PaletteTest, TheBackgroundMaterialIsThePalettesOwnCopy) {
  auto shared = RectMaterial();
  SceneObject* o = CreateUiObject(scene, "Palette Background", &canvas->transform());
  o->SetActive(false);
  auto* raw = o->AddComponent<RawImage>();
  raw->material = shared;
  auto* manager = o->AddComponent<ColorsManager>();
  manager->image = raw;
  o->SetActive(true);
  engine.Step();
  EXPECT_NE(raw->material, shared);
  EXPECT_EQ(shared->GetVector("_Rect"), Vec4(0.0f)) << "the shared material is left alone";
  // No size is set here, so 100 x 100 is what a new UI object starts with, and its centred pivot
  // gives zero offsets.
  EXPECT_EQ(raw->material->GetVector("_Rect"), Vec4(100, 100, 0, 0));
}

TEST_F(PaletteTest, EnablingThePaletteShowsItsContent) {
  Build();
  content->SetActive(false);
  // The palette is already enabled after Build, so it has to be switched off first for the second
  // call to enable it again.
  palette->SetEnabled(false);
  palette->SetEnabled(true);
  EXPECT_TRUE(content->activeSelf());
}

// Cells with their look chosen on the first frame.
class PaletteCellLookTest : public PaletteTest {
 protected:
  std::shared_ptr<Sprite> MakeSprite(const std::string& name) {
    auto sprite = Sprite::Create(std::make_shared<Texture2D>(4, 4));
    sprite->name = name;
    return sprite;
  }
};

TEST_F(PaletteCellLookTest, EachCellTakesOneOfItsLooksAndAQuarterTurn) {
  Build();
  const std::vector<std::shared_ptr<Sprite>> looks = {MakeSprite("blob"), MakeSprite("square")};
  std::vector<PaletteCell*> cells;
  // Forty cells make a missing outcome very unlikely: with even, independent choices, some quarter
  // turn stays unseen in about 4 * 0.75^40 of runs, roughly 1 in 25,000.
  for (int i = 0; i < 40; ++i) {
    PaletteCell* cell = AddCell("Cell " + std::to_string(i), {400.0f + 10.0f * i, 300}, kRed);
    cell->Cells = looks;
    cells.push_back(cell);
  }
  engine.Step();
  std::set<std::string> seenLooks;
  std::set<int> seenTurns;
  for (PaletteCell* cell : cells) {
    ASSERT_TRUE(cell->imageCell->sprite);
    seenLooks.insert(cell->imageCell->sprite->name);
    const float angle = ZAngle(cell->transform().localRotation());
    const float turns = angle / 90.0f;
    EXPECT_NEAR(turns, std::round(turns), 1e-3f) << cell->name() << " at " << angle;
    // An angle a hair under 360 rounds to 4 quarter turns, which the remainder counts as 0.
    seenTurns.insert(static_cast<int>(std::round(turns)) % 4);
  }
  EXPECT_EQ(seenLooks, (std::set<std::string>{"blob", "square"}));
  EXPECT_EQ(seenTurns, (std::set<int>{0, 1, 2, 3}));

  // The look is chosen once: later frames keep it.
  const std::shared_ptr<Sprite> first = cells[0]->imageCell->sprite;
  const Quat turn = cells[0]->transform().localRotation();
  engine.Run(5);
  EXPECT_EQ(cells[0]->imageCell->sprite, first);
  EXPECT_EQ(cells[0]->transform().localRotation(), turn);
}

TEST_F(PaletteCellLookTest, ACellWithoutLooksKeepsItsSpriteAndItsRotation) {
  Build();
  const std::shared_ptr<Sprite> own = MakeSprite("own");
  PaletteCell* cell = AddCell("Plain", {400, 300}, kRed);
  cell->imageCell->sprite = own;
  // 30 degrees is no quarter turn, so both a replaced and an added rotation would show.
  cell->transform().SetLocalEulerAngles({0, 0, 30});
  const Quat before = cell->transform().localRotation();
  engine.Step();
  EXPECT_EQ(cell->imageCell->sprite, own);
  EXPECT_EQ(cell->transform().localRotation(), before);
}

TEST_F(PaletteCellLookTest, ACellWithoutAPaletteFindsTheScenesFirstOnItsFirstFrame) {
  Build();
  PaletteCell* cell = AddCell("Stray", {400, 300}, kBlue);
  // AddCell has already linked the palette; the link is cleared before the cell's first frame,
  // which is when it looks for one.
  cell->colorsManager.Reset();
  engine.Step();
  EXPECT_EQ(cell->colorsManager.get(), palette);
  Tap(cell);
  EXPECT_EQ(picked, (std::vector<Color>{kBlue}));
  EXPECT_EQ(ShadowParent(), &cell->transform());
}

}  // namespace
}  // namespace tf
