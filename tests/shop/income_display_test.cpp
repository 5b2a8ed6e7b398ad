// The income label hung on a toy: what it shows on a tick and how it floats up and comes back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/loop/Engine.h"
#include "engine/ui/Text.h"
#include "shop/IncomeDisplay.h"

namespace tf {
namespace {

constexpr float kOutline = 0.4f;
constexpr float kMin = 10.0f, kMax = 30.0f;
const Color kColor{0.2f, 0.6f, 1.0f, 0.5f};
const Vec3 kStart{0.0f, 2.0f, 0.0f};

class IncomeDisplayTest : public ::testing::Test {
 protected:
  explicit IncomeDisplayTest(double delta = 0.1) : engine(Config(delta)) {}
  static EngineConfig Config(double delta) {
    EngineConfig c;
    c.fixedFrameDelta = delta;
    return c;
  }
  void SetUp() override {
    SceneObject* o = engine.scene().CreateObject("IncomeLabel");
    o->transform().SetLocalPosition(kStart);
    text = o->AddComponent<WorldText>();
    text->color = kColor;
    text->outlineWidth = kOutline;
    text->fontSizeMin = kMin;
    text->fontSizeMax = kMax;
    text->fontSize = 20.0f;
    label = o->AddComponent<IncomeDisplay>();
    label->yOffset = 1.0f;
    engine.Step();  // the label's first frame; the frame delta is now set
  }
  float Y() const { return label->transform().localPosition().y; }

  Engine engine;
  WorldText* text = nullptr;
  IncomeDisplay* label = nullptr;
};

TEST_F(IncomeDisplayTest, FindsItsTextWhenCreated) {
  EXPECT_EQ(label->text.get(), text);
}

TEST_F(IncomeDisplayTest, ShowsAPlusSignAndTheIncome) {
  const struct {
    int value;
    const char* shown;
  } cases[] = {{0, "+0"}, {5, "+5"}, {120, "+120"}, {-3, "+-3"}};
  for (const auto& c : cases) {
    label->SetValue(c.value);
    EXPECT_EQ(text->text, c.shown);
  }
}

TEST_F(IncomeDisplayTest, RisesFadesThinsAndPulsesThenSnapsBack) {
  label->SetValue(3);
  // The first step runs inside SetValue with this frame's delta: t = 0.1.
  EXPECT_NEAR(text->color.a, 0.8f, 1e-5f);
  EXPECT_FLOAT_EQ(text->color.r, kColor.r);
  EXPECT_NEAR(text->outlineWidth, 0.64f * kOutline, 1e-5f);
  EXPECT_NEAR(Y(), kStart.y + 0.1f, 1e-5f);
  EXPECT_NEAR(text->fontSize, kMax, 1e-4f) << "k (sin 1.2 + 1) is over 1: full size";

  engine.Run(4);  // t = 0.5: the middle, where the envelope is 0
  EXPECT_NEAR(text->color.a, 0.4f, 1e-5f);
  EXPECT_NEAR(text->outlineWidth, 0.0f, 1e-5f);
  EXPECT_NEAR(Y(), kStart.y + 0.5f, 1e-5f);
  EXPECT_NEAR(text->fontSize, kMin, 1e-4f);

  engine.Run(4);  // t = 0.9: nearly at the top, nearly clear, the outline coming back
  EXPECT_NEAR(text->color.a, 0.0f, 1e-5f);
  EXPECT_NEAR(text->outlineWidth, 0.64f * kOutline, 1e-4f);
  EXPECT_NEAR(Y(), kStart.y + 0.9f, 1e-5f);
  const float k = 0.64f;
  const float lastSize = kMin + (kMax - kMin) * std::min(1.0f, k * (std::sin(10.8f) + 1.0f));
  EXPECT_NEAR(text->fontSize, lastSize, 1e-3f);
  EXPECT_GT(text->fontSize, kMin);

  engine.Step();  // t reaches 0.99: rest
  EXPECT_FLOAT_EQ(text->color.a, 1.0f) << "opaque at rest, whatever the template's alpha";
  EXPECT_FLOAT_EQ(text->color.g, kColor.g);
  EXPECT_FLOAT_EQ(text->outlineWidth, kOutline);
  EXPECT_FLOAT_EQ(Y(), kStart.y);
  EXPECT_NEAR(text->fontSize, lastSize, 1e-3f) << "the font size is not restored";

  engine.Run(5);  // and it stays at rest
  EXPECT_FLOAT_EQ(Y(), kStart.y);
  EXPECT_FLOAT_EQ(text->color.a, 1.0f);
}

TEST_F(IncomeDisplayTest, ATickDuringTheAnimationStartsItAgainFromRest) {
  label->SetValue(3);
  engine.Run(4);  // t = 0.5: halfway up, outline gone
  label->SetValue(4);
  EXPECT_EQ(text->text, "+4");
  EXPECT_NEAR(Y(), kStart.y + 0.1f, 1e-5f) << "rises again from where it rests";
  EXPECT_NEAR(text->outlineWidth, 0.64f * kOutline, 1e-5f);
  engine.Run(10);
  EXPECT_FLOAT_EQ(Y(), kStart.y);
  EXPECT_FLOAT_EQ(text->outlineWidth, kOutline) << "the outline it had at rest";
  EXPECT_FLOAT_EQ(text->color.a, 1.0f);
}

class IncomeDisplayLongFrameTest : public IncomeDisplayTest {
 protected:
  IncomeDisplayLongFrameTest() : IncomeDisplayTest(1.0) {}
};

TEST_F(IncomeDisplayLongFrameTest, AFrameOverTheWholeAnimationEndsItAtOnce) {
  label->SetValue(4);
  EXPECT_EQ(text->text, "+4");
  EXPECT_FLOAT_EQ(text->color.a, 1.0f);
  EXPECT_FLOAT_EQ(text->outlineWidth, kOutline);
  EXPECT_FLOAT_EQ(Y(), kStart.y);
  EXPECT_FLOAT_EQ(text->fontSize, 20.0f);
}

}  // namespace
}  // namespace tf
