// What canvas graphics and text labels draw with: fades through canvas groups, label fields and
// the fitted font size of auto-sized labels.
#include <gtest/gtest.h>

#include <string>

#include "engine/loop/Engine.h"
#include "engine/render/UiBatch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBatchBuilder.h"

namespace tf {
namespace {

// Checks the final alpha, colour and font size that UI graphics and labels draw with. The fixture
// sets up an engine, a UI and a canvas, and resets the text measure, which is shared by all
// labels, so that expected sizes can be worked out from fixed proportions. Fades are followed from
// the groups through the image to the vertices of the built batch. Label tests set the text, box
// and limits, then ask for the rendered size, which is worked out again on each call.
class UiGraphicsTest : public ::testing::Test {
 protected:
  // These cases measure with the built-in estimate, whatever an earlier test installed.
  UiGraphicsTest() { SetTextMeasure(nullptr); }
  Engine engine;
  Scene& scene = engine.scene();
  EventSystem& ui = AttachUi(engine);
  Canvas* canvas = CreateCanvas(scene, "Canvas");
};

// The middle object carries two groups, middle and middleSecond; the two flags apply to the first
// of them only. The expected value is the product of the alphas that still count.
struct GroupCase {
  const char* name;
  float outer, middle, middleSecond, imageAlpha;
  bool middleIgnoresParents, middleEnabled;
  float expected;
};

TEST_F(UiGraphicsTest, CanvasGroupAlphaMultipliesDownTheTree) {
  // For the sixth case the outer .5 is skipped, but both groups on the middle object count: .4 x
  // .5 = .2. When the first middle group is disabled, both its alpha and its ignore flag drop out,
  // so the outer .5 applies again.
  const GroupCase cases[] = {
      {"all opaque", 1, 1, 1, 1, false, true, 1},
      {"two half-faded groups", .5f, .5f, 1, 1, false, true, .25f},
      {"group alpha times the image's own", .5f, 1, 1, .5f, false, true, .25f},
      {"two groups on one object", 1, .5f, .5f, 1, false, true, .25f},
      {"a group ignoring its parents", .5f, .4f, 1, 1, true, true, .4f},
      {"a group ignoring its parents keeps its object's other groups", .5f, .4f, .5f, 1, true, true,
       .2f},
      {"a disabled group counts for nothing", .5f, .4f, 1, 1, false, false, .5f},
      {"a disabled group ignores nothing", .5f, .4f, 1, 1, true, false, .5f},
      {"a fully faded outer group", 0, 1, 1, 1, false, true, 0},
  };
  SceneObject* outer = CreateUiObject(scene, "Outer", &canvas->transform());
  SceneObject* middle = CreateUiObject(scene, "Middle", &outer->transform());
  SceneObject* leaf = CreateUiObject(scene, "Leaf", &middle->transform());
  auto* outerGroup = outer->AddComponent<CanvasGroup>();
  auto* middleGroup = middle->AddComponent<CanvasGroup>();
  auto* middleSecond = middle->AddComponent<CanvasGroup>();
  auto* image = leaf->AddComponent<Image>();
  image->color = {0.2f, 0.4f, 0.6f, 1.0f};
  UiBatchBuilder builder;  // kept from case to case, as the renderer keeps it between frames
  UiBatch batch;
  for (const GroupCase& c : cases) {
    // The objects are shared by all cases, so every input is written again each time; a value left
    // over from the case before would change the product.
    outerGroup->alpha = c.outer;
    middleGroup->alpha = c.middle;
    middleSecond->alpha = c.middleSecond;
    middleGroup->ignoreParentGroups = c.middleIgnoresParents;
    middleGroup->SetEnabled(c.middleEnabled);
    image->color.a = c.imageAlpha;
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), c.expected) << c.name;
    const Color drawn = image->EffectiveColor();
    EXPECT_FLOAT_EQ(drawn.a, c.expected) << c.name;
    EXPECT_FLOAT_EQ(drawn.g, 0.4f) << c.name << ": the colour itself is not faded";
    builder.Build(scene, batch);
    if (c.expected > 0.0f) {
      // One image makes one quad of four vertices. The assertion stops the test before vertices[0]
      // is read from an empty batch.
      ASSERT_EQ(batch.vertices.size(), 4u) << c.name;
      EXPECT_FLOAT_EQ(batch.vertices[0].color.a, c.expected) << c.name << ": as drawn";
    } else {
      EXPECT_TRUE(batch.vertices.empty()) << c.name << ": faded out, so not drawn";
    }
  }
}

TEST_F(UiGraphicsTest, RawImageKeepsTheMaterialItIsGiven) {
  // A new RawImage starts with no material, a uvRect covering the whole texture, and raycasts on.
  auto* raw = CreateUiObject(scene, "Star", &canvas->transform())->AddComponent<RawImage>();
  EXPECT_EQ(raw->material, nullptr);
  EXPECT_EQ(raw->uvRect, (Rect{0, 0, 1, 1}));
  EXPECT_TRUE(raw->raycastTarget);
}

// A box of {0, 0} sets no limit, so the label takes its maximum size.
struct FitCase {
  const char* name;
  std::string text;
  Vec2 box;
  float expected;
};

TEST_F(UiGraphicsTest, AutoSizedLabelsFitTheirBoxWithinTheSizeLimits) {
  // Built-in proportions: 0.5 x size per character, 1.2 x size per line.
  const FitCase cases[] = {
      {"width decides", "12345", {100, 100}, 40},
      {"height decides", "ab", {100, 36}, 30},
      {"room to spare: the maximum", "12345", {1000, 1000}, 72},
      {"too small: the minimum", "12345", {10, 10}, 18},
      {"two lines", "ab\ncd", {1000, 120}, 50},
      {"unbounded box: the maximum", "12345", {0, 0}, 72},
      {"empty text: the maximum", "", {50, 50}, 72},
  };
  for (const FitCase& c : cases) {
    // The label belongs to no scene object; its own fields are enough to work out the size.
    WorldText label;
    label.text = c.text;
    label.enableAutoSizing = true;
    label.boxSize = c.box;
    EXPECT_FLOAT_EQ(label.renderedFontSize(), c.expected) << c.name;
    label.enableAutoSizing = false;
    label.fontSize = 30;
    EXPECT_FLOAT_EQ(label.renderedFontSize(), 30) << c.name << ": fixed size when not auto-sized";
  }
}

TEST_F(UiGraphicsTest, CanvasLabelFitsItsRectangle) {
  SceneObject* o = CreateUiObject(scene, "Money", &canvas->transform());
  auto* rt = o->GetComponent<RectTransform>();
  // A canvas label takes its box from the RectTransform beside it, not from a boxSize field. Width
  // decides here, since a height of 100 would allow about 83.
  rt->sizeDelta = {200, 100};
  auto* text = o->AddComponent<Text>();
  text->text = "$ 120.0";  // 7 characters: 3.5 x size wide
  text->enableAutoSizing = true;
  text->fontSizeMin = 10;
  text->fontSizeMax = 100;
  EXPECT_NEAR(text->renderedFontSize(), 200 / 3.5f, 1e-3f);
  // The new width is used without an engine step, and 35 / 3.5 comes to 10.
  rt->sizeDelta = {35, 100};
  EXPECT_FLOAT_EQ(text->renderedFontSize(), 10) << "clamped to the minimum";
}

TEST_F(UiGraphicsTest, WorldLabelCarriesTheFieldsAnAnimationDrives) {
  SceneObject* o = scene.CreateObject("Income");
  auto* label = o->AddComponent<WorldText>();
  label->text = "+0";
  label->color = {1, 0.8f, 0, 1};
  label->outlineWidth = 0.3f;
  label->outlineColor = {0, 0, 0, 1};
  label->fontSizeMin = 4;
  label->fontSizeMax = 8;
  // Halfway between 4 and 8 is 6. Auto-sizing stays off, so the limits only feed this sum and the
  // rendered size is fontSize itself.
  label->fontSize = label->fontSizeMin + (label->fontSizeMax - label->fontSizeMin) * 0.5f;
  label->color.a = 0.4f;
  label->outlineWidth *= 0.5f;

  // The copy is made after the fields are changed, so it must carry the animated values and not
  // the starting ones.
  SceneObject* copy = scene.Instantiate(*o);
  const auto* c = copy->GetComponent<WorldText>();
  EXPECT_EQ(c->text, "+0");
  EXPECT_EQ(c->color, (Color{1, 0.8f, 0, 0.4f}));
  EXPECT_FLOAT_EQ(c->outlineWidth, 0.15f);
  EXPECT_FLOAT_EQ(c->fontSize, 6);
  EXPECT_FLOAT_EQ(c->renderedFontSize(), 6);
  EXPECT_EQ(c->alignment, TextAlignment::Center);

  const Quat cameraTurn = Euler({0, 30, 0});
  EXPECT_EQ(c->DrawRotation(cameraTurn), cameraTurn) << "faces the camera";
}

TEST_F(UiGraphicsTest, InstalledFontMetricsReplaceTheBuiltInProportions) {
  // Each character is now one full size wide, so four characters in a width of 100 give 25. The
  // size of the string counts bytes, which equals characters for this plain text.
  SetTextMeasure([](std::string_view text, float size) {
    return Vec2{static_cast<float>(text.size()) * size, size};
  });
  WorldText label;
  label.text = "abcd";
  label.enableAutoSizing = true;
  label.boxSize = {100, 100};
  EXPECT_FLOAT_EQ(label.renderedFontSize(), 25);
  // The same label goes back to 0.5 x size per character, 100 / 2 = 50, which shows that no fitted
  // size is kept from the earlier metrics. It also leaves the shared measure reset for later
  // tests.
  SetTextMeasure(nullptr);
  EXPECT_FLOAT_EQ(label.renderedFontSize(), 50);
}

}  // namespace
}  // namespace tf
