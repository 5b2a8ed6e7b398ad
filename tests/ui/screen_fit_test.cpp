// The interface fits every screen: the canvas scale rule on its own (density-independent units
// laid out for 640 x 360, matched by the short side, never smaller than a dp nor than a
// 320 x 180 canvas), and the game's own panels on a table of screen sizes and pixel ratios in
// landscape and portrait (down to 320 x 180 dp and 320 x 568 dp): buttons at least 44 dp, text at
// least 14 dp and fitting its box, no element off the screen, no two controls over each other
// (the settings button, always shown, included; the settings panel on its own).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "app/game/GameRunner.h"
#include "engine/cameras/Screen.h"
#include "engine/data/AssetStore.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "paint/PaletteCell.h"
#include "support/GameStatics.h"

namespace tf {
namespace {

TEST(CanvasScaleRule, UnitsAreDpScaledByTheShortSideWithinTheirLimits) {
  Canvas canvas;  // 640 x 360 by the short side, at least 1 dp a unit and 320 x 180 units
  const struct {
    Vec2 screen;
    float ratio;
    float pixelsPerUnit;
  } cases[] = {
      {{1280, 720}, 1, 2.0f},    // twice the reference
      {{640, 360}, 1, 1.0f},     // the reference itself
      {{2560, 1440}, 1, 4.0f},   //
      {{1280, 720}, 2, 2.0f},    // 640 x 360 dp
      {{320, 180}, 1, 1.0f},     // smaller than the reference: a unit stays a dp
      {{1920, 1080}, 3, 3.0f},   // 640 x 360 dp at three pixels a dp
      {{720, 1280}, 1, 2.0f},    // portrait: the reference turns, the width matches
      {{1170, 2532}, 3, 3.25f},  // a 390 x 844 dp phone
      {{2532, 1170}, 3, 3.25f},  // the same phone turned
      {{180, 320}, 1, 1.0f},     // a small portrait screen
      {{160, 90}, 1, 0.5f},      // too small for 320 x 180 dp: the canvas fits the screen
      {{320, 180}, 3, 1.0f},     // 107 x 60 dp: fitting the screen wins over the dp
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(canvas.PixelsPerUnit(c.screen, c.ratio), c.pixelsPerUnit, 1e-3f)
        << c.screen.x << "x" << c.screen.y << " at " << c.ratio;
  }
  canvas.matchWidthOrHeight = 0.0f;  // by the long side instead
  EXPECT_NEAR(canvas.PixelsPerUnit({1280, 600}, 1), 2.0f, 1e-3f);
  EXPECT_NEAR(canvas.PixelsPerUnit({600, 1280}, 1), 2.0f, 1e-3f);
}

// A screen rectangle in pixels.
struct Box {
  float x0, y0, x1, y1;
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
  bool Overlaps(const Box& o) const {
    const float w = std::min(x1, o.x1) - std::max(x0, o.x0);
    const float h = std::min(y1, o.y1) - std::max(y0, o.y0);
    return w > 0.5f && h > 0.5f;
  }
};

Box ScreenBox(RectTransform& rt) {
  const auto c = rt.GetWorldCorners();
  Box b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const Vec3& p : c) {
    b.x0 = std::min(b.x0, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x);
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

bool IsAncestor(const SceneObject& a, const SceneObject& b) {
  for (const Transform* t = b.transform().parent(); t; t = t->parent())
    if (&t->object() == &a) return true;
  return false;
}

// The object of that name in the tree under root, active or not.
SceneObject* FindUnder(SceneObject& root, std::string_view name) {
  if (root.name() == name) return &root;
  for (int i = 0; i < root.transform().childCount(); ++i)
    if (SceneObject* o = FindUnder(root.transform().GetChild(i)->object(), name)) return o;
  return nullptr;
}

struct ScreenCase {
  int width, height;
  double ratio;
};

class ScreenFitTest : public ::testing::TestWithParam<ScreenCase> {
 protected:
  ScreenFitTest() {
    RegisterAllComponents();
    ResetGameStatics();
  }
  ~ScreenFitTest() override { ResetGameStatics(); }
};

// What is on screen together in one moment of play.
struct Moment {
  const char* name;
  std::vector<const char*> shown;  // objects switched on, under the canvas
};

TEST_P(ScreenFitTest, EveryPanelFitsAndKeepsItsControlsApart) {
  const ScreenCase sc = GetParam();
  GameOptions options;
  options.headless = true;
  options.frames = 1;
  options.width = sc.width;
  options.height = sc.height;
  options.pixelRatio = sc.ratio;
  options.fixedDelta = 0.25;  // the panels' intros are over in a few frames
  GameRunner runner(options);
  ASSERT_TRUE(runner.Start());
  Engine& engine = runner.engine();
  Scene& scene = engine.scene();
  engine.Step();
  SceneObject* ui = scene.Find("UI");
  ASSERT_NE(ui, nullptr);
  const float ratio = static_cast<float>(sc.ratio);
  const float scale = ui->GetComponent<Canvas>()->effectiveScale();

  const std::vector<Moment> moments = {
      {"unpacking", {"Tutorial Hint", "Stage Hint"}},
      {"painting", {"Tutorial Hint", "Stage Hint", "Panel Painting"}},
      {"the win panel", {"Stage Hint", "Panel Win", "Panel Money"}},
      {"the shop", {"Tutorial Hint", "Stage Hint", "Panel Money"}},
      {"the end", {"Pane No Levels"}},
      // Its backdrop covers the screen and keeps every press: what is behind it is not shown.
      {"the settings", {"Panel Settings"}},
  };
  // The settings button is on screen in every moment.
  const std::vector<const char*> all = {"Tutorial Hint", "Stage Hint",  "Panel Painting",
                                        "Panel Win",     "Panel Money", "Pane No Levels",
                                        "Panel Settings"};
  for (const Moment& m : moments) {
    for (const char* name : all) {
      SceneObject* o = FindUnder(*ui, name);
      ASSERT_NE(o, nullptr) << name;
      o->SetActive(std::find(m.shown.begin(), m.shown.end(), std::string_view(name)) !=
                   m.shown.end());
    }
    // The longest hint the guide writes.
    if (SceneObject* label = FindUnder(*ui, "Stage Hint Text"))
      label->GetComponent<Text>()->text = "Drag the glowing part onto the stand";
    for (int i = 0; i < 8; ++i)
      engine.Step();

    const std::string where = std::string(m.name) + " at " + std::to_string(sc.width) + "x" +
                              std::to_string(sc.height) + " x" + std::to_string(sc.ratio);
    const SceneObject* gear = FindUnder(*ui, "Settings Button");
    ASSERT_NE(gear, nullptr);
    EXPECT_TRUE(gear->activeInHierarchy()) << "the settings button is shown in " << where;
    std::vector<std::pair<SceneObject*, Box>> controls;
    SceneObject* effects = FindUnder(*ui, "VFX Panel");  // drawn where the pointer taps
    for (Graphic* g : ui->GetComponentsInChildren<Graphic>()) {
      RectTransform* rt = g->GetComponent<RectTransform>();
      SceneObject& o = g->object();
      if (!rt || (effects && IsAncestor(*effects, o))) continue;
      const Box b = ScreenBox(*rt);
      EXPECT_GE(b.x0, -0.5f) << o.name() << " leaves the screen in " << where;
      EXPECT_GE(b.y0, -0.5f) << o.name() << " leaves the screen in " << where;
      EXPECT_LE(b.x1, sc.width + 0.5f) << o.name() << " leaves the screen in " << where;
      EXPECT_LE(b.y1, sc.height + 0.5f) << o.name() << " leaves the screen in " << where;
      if (auto* text = dynamic_cast<Text*>(g); text && !text->text.empty()) {
        const float size = text->renderedFontSize();
        EXPECT_GE(size * scale / ratio, 14.0f - 1e-3f) << o.name() << " in " << where;
        const Vec2 need = text->PreferredSize(size);
        const Rect r = rt->rect();
        EXPECT_LE(need.x, r.width + 0.5f)
            << o.name() << " \"" << text->text << "\" is cut off in " << where;
        EXPECT_LE(need.y, r.height + 0.5f) << o.name() << " is cut off in " << where;
      }
      const bool isButton = o.GetComponent<Button>() != nullptr;
      if (isButton) {
        EXPECT_GE(b.height() / ratio, 44.0f - 0.01f) << o.name() << " in " << where;
        EXPECT_GE(b.width() / ratio, 44.0f - 0.01f) << o.name() << " in " << where;
      }
      if (isButton || o.GetComponent<PaletteCell>()) controls.emplace_back(&o, b);
    }
    for (size_t i = 0; i < controls.size(); ++i) {
      for (size_t j = i + 1; j < controls.size(); ++j) {
        const auto& [a, ab] = controls[i];
        const auto& [b, bb] = controls[j];
        if (IsAncestor(*a, *b) || IsAncestor(*b, *a)) continue;
        EXPECT_FALSE(ab.Overlaps(bb)) << a->name() << " and " << b->name() << " in " << where;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitTest,
                         ::testing::Values(ScreenCase{320, 180, 1}, ScreenCase{640, 360, 1},
                                           ScreenCase{1280, 720, 1}, ScreenCase{1280, 720, 2},
                                           ScreenCase{1920, 1080, 3}, ScreenCase{2560, 1440, 1},
                                           ScreenCase{2560, 1440, 2}, ScreenCase{320, 568, 1},
                                           ScreenCase{720, 1280, 1}, ScreenCase{720, 1280, 2},
                                           ScreenCase{1170, 2532, 3}, ScreenCase{2532, 1170, 3},
                                           ScreenCase{1440, 2560, 1}, ScreenCase{1080, 1920, 3},
                                           ScreenCase{960, 540, 3}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height) + "_x" +
                                  std::to_string(static_cast<int>(info.param.ratio));
                         });

}  // namespace
}  // namespace tf
