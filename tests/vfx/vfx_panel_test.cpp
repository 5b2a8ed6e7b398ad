// The effect panel: elements placed at a screen point and played, the half-second sweep of
// their property, and what hidden, empty or misconfigured elements do.
#include <gtest/gtest.h>

#include <vector>

#include "core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "vfx/VFXPanel.h"

namespace tf {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// The property name matches an element's default paramName. The default of 1 lies outside the
// values a sweep writes, so a property that was not played can be told from one that was.
std::shared_ptr<Shader> RingShader() {
  ShaderProperty p;
  p.name = "Progress";
  p.type = ShaderPropertyType::Range;
  p.defaultValue = Vec4(1.0f);
  return Shader::Create("TestRing", {p}, Shader::kQueueTransparent);
}

class VFXPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The panel is published through a static, which has to be empty for the first-frame test to
    // mean anything.
    VFXPanel::self.Reset();
    AttachUi(engine);
    Canvas* canvas = CreateCanvas(engine.scene(), "Canvas");
    SceneObject* panelObject =
        CreateUiObject(engine.scene(), "VFX Panel", &canvas->object().transform());
    panel = panelObject->AddComponent<VFXPanel>();
    // Set before any frame runs, because the panel reads it when it plays element 0 on its first
    // frame.
    panel->testPos = Vec2(40.0f, 50.0f);
    for (int i = 0; i < 2; ++i) {
      SceneObject* o = CreateUiObject(engine.scene(), "Element", &panelObject->transform());
      Image* image = o->AddComponent<Image>();
      // A material for each element, so a sweep on one cannot show up on the other.
      image->material = Material::Create(RingShader());
      VFXElement* e = o->AddComponent<VFXElement>();
      e->image = image;
      elements.push_back(e);
      panel->elements.push_back(e);
    }
  }
  void TearDown() override { VFXPanel::self.Reset(); }

  // Runs the panel's first frame and lets its start-up play finish.
  void StartPanel() {
    engine.Step();
    // The first frame starts a sweep of about 29 steps. It has to end here, or it would mix with
    // the sweep a test starts itself.
    engine.Run(40);
  }
  float Progress(int i) const { return elements[i]->image->material->GetFloat("Progress"); }
  // The property after each of the next frames.
  std::vector<float> Sweep(int frames) {
    // Follows element 0 alone, with one value for each frame; what Play writes inside its own call
    // is not in the list.
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
      engine.Step();
      out.push_back(Progress(0));
    }
    return out;
  }

  Engine engine;
  VFXPanel* panel = nullptr;
  std::vector<VFXElement*> elements;
};

TEST_F(VFXPanelTest, FirstFramePublishesThePanelAndPlaysElementZeroAtTheTestPosition) {
  // The static is filled on the first frame, not when the component is added.
  EXPECT_FALSE(VFXPanel::self);
  engine.Step();
  EXPECT_EQ(VFXPanel::self.get(), panel);
  EXPECT_EQ(elements[0]->transform().position(), Vec3(40.0f, 50.0f, 0.0f));
  EXPECT_NEAR(Progress(0), 2.0f * kDt, 1e-6f);
  EXPECT_EQ(Progress(1), 1.0f);  // untouched: the shader's default
}

TEST_F(VFXPanelTest, SetElementPosMovesTheElementUnderThePointAndPlaysInTheSameCall) {
  StartPanel();
  // The start-up sweep has ended near 1, so a restart at 2/60 is plain to see.
  const float before = Progress(0);
  VFXPanel::SetElementPos(0, Vec2(200.0f, 300.0f));
  EXPECT_EQ(elements[0]->transform().position(), Vec3(200.0f, 300.0f, 0.0f));
  EXPECT_NE(Progress(0), before);
  EXPECT_NEAR(Progress(0), 2.0f * kDt, 1e-6f);
  engine.Step();  // the layout keeps it where it was put
  EXPECT_EQ(elements[0]->transform().position(), Vec3(200.0f, 300.0f, 0.0f));
}

TEST_F(VFXPanelTest, PlaySweepsTwicePerSecondAndStopsShortOfOne) {
  StartPanel();
  VFXPanel::Play(0);
  EXPECT_NEAR(Progress(0), 2.0f * kDt, 1e-6f);
  const std::vector<float> values = Sweep(40);
  size_t changed = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    // The first frame is compared with the value Play wrote inside its call.
    const float previous = i == 0 ? 2.0f * kDt : values[i - 1];
    // Frames without a change are those after the end; they are skipped, and the steps before them
    // are counted.
    if (values[i] != previous) {
      ++changed;
      EXPECT_NEAR(values[i] - previous, 2.0f * kDt, 1e-5f) << "frame " << i;
    }
  }
  // 2/60 .. 58/60 or 59/60 depending on rounding: about 30 frames, never 1.
  EXPECT_GE(changed, 27u);
  // 2/60 to 58/60 are 29 values. The first is written inside Play, which leaves 28 for the frames.
  EXPECT_LE(changed, 28u);
  EXPECT_LT(values.back(), 1.0f);
  EXPECT_GT(values.back(), 0.95f);
  EXPECT_EQ(values[values.size() - 1], values[values.size() - 5]);  // it has ended
}

TEST_F(VFXPanelTest, MaterialWithoutThePropertyWarnsOnceAndIsLeftAlone) {
  StartPanel();
  elements[1]->image->material = Material::Create(Shader::Create("Plain", {}));
  LogCapture log;
  VFXPanel::Play(1);
  // Five frames and still a single warning: the missing property ends the play instead of being
  // looked up again each frame.
  engine.Run(5);
  EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"Property Progressnot found"});
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(elements[1]->image->material->floats().empty());
}

TEST_F(VFXPanelTest, ElementNameTheSweptPropertyByParamName) {
  StartPanel();
  ShaderProperty p;
  p.name = "_Ring";
  p.type = ShaderPropertyType::Float;
  elements[1]->image->material = Material::Create(Shader::Create("Ring2", {p}));
  // Replaces the default name, so the sweep writes the property this shader really has.
  elements[1]->paramName = "_Ring";
  VFXPanel::Play(1);
  engine.Step();
  // One step of 2/60 inside Play and one in the frame make 4/60.
  EXPECT_NEAR(elements[1]->image->material->GetFloat("_Ring"), 4.0f * kDt, 1e-6f);
}

TEST_F(VFXPanelTest, HiddenElementStillMovesButDoesNotPlay) {
  StartPanel();
  const float before = Progress(0);
  VFXPanel::SetVFXActive(0, false);
  EXPECT_FALSE(elements[0]->object().activeSelf());
  LogCapture log;
  // Moving and playing are separate here: the hidden element takes the new position, while its
  // property keeps the old value and no line is logged.
  VFXPanel::SetElementPos(0, Vec2(10.0f, 20.0f));
  engine.Run(3);
  EXPECT_EQ(elements[0]->transform().position(), Vec3(10.0f, 20.0f, 0.0f));
  EXPECT_EQ(Progress(0), before);
  EXPECT_TRUE(log.Lines().empty());

  VFXPanel::SetVFXActive(0, true);
  // Once shown again, the same call plays from the start.
  VFXPanel::SetElementPos(0, Vec2(10.0f, 20.0f));
  EXPECT_NEAR(Progress(0), 2.0f * kDt, 1e-6f);
}

TEST_F(VFXPanelTest, EmptyOrDestroyedSlotsAreSkipped) {
  StartPanel();
  // Makes index 2 an empty reference, while index 1 will point at a destroyed object. Both indices
  // stay inside the list.
  panel->elements.push_back(Ref<VFXElement>());
  engine.scene().Destroy(&elements[1]->object());
  // Gives the scene a frame to carry out the destruction.
  engine.Step();
  LogCapture log;
  for (int idx : {1, 2}) {
    VFXPanel::SetElementPos(idx, Vec2(5.0f, 5.0f));
    VFXPanel::Play(idx);
    VFXPanel::SetVFXActive(idx, false);
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(VFXPanelTest, PlayWithATimeFunctionDoesNothing) {
  StartPanel();
  const float before = Progress(0);
  bool called = false;
  LogCapture log;
  // This overload takes a function returning a time. It is not called at once, nor in the frames
  // that follow, and the property keeps its value.
  elements[0]->Play([&called] {
    called = true;
    return 0.5f;
  });
  engine.Run(3);
  EXPECT_FALSE(called);
  EXPECT_EQ(Progress(0), before);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(VFXPanelTest, SetActiveShowsAndHidesThePanel) {
  StartPanel();
  VFXPanel::SetActive(false);
  EXPECT_FALSE(panel->object().activeSelf());
  VFXPanel::SetActive(true);
  EXPECT_TRUE(panel->object().activeSelf());
}

TEST_F(VFXPanelTest, ValidationFillsImagesAndPreviewsElementZero) {
  StartPanel();
  elements[1]->image.Reset();
  // The cleared reference is filled again from the Image on the same object.
  elements[1]->OnValidate();
  EXPECT_EQ(elements[1]->image.get(), elements[1]->GetComponent<Image>());

  panel->testPos = Vec2(70.0f, 80.0f);
  // Acts once: the validation moves element 0 to testPos and clears the flag.
  panel->test = true;
  panel->OnValidate();
  EXPECT_FALSE(panel->test);
  EXPECT_EQ(elements[0]->transform().position(), Vec3(70.0f, 80.0f, 0.0f));
}

}  // namespace
}  // namespace tf
