// The win panel as the player sees it: every showing slides the Replay and Done buttons in
// from their start offsets after half a second, then fills the stars while the full-screen
// burst behind the panel opens; Done hides the panel and the burst and ends the painting stage
// once, even in the middle of the intro, and never with no toy to hand over; Replay takes the
// panel, the burst and the money down and a fresh toy comes in to be painted again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "levels/LevelData.h"
#include "paint/ModelPaintManager.h"
#include "support/GameStatics.h"
#include "support/SwitchboardTest.h"
#include "ui/GUIManager.h"
#include "ui/PanelMoney.h"
#include "ui/PanelWin.h"
#include "ui/StarsFixture.h"
#include "vfx/VFXFullscreen.h"

namespace tf {
namespace {

constexpr Vec2 kReplayRest{-150, -200};
constexpr Vec2 kReplayStart{-150, -500};
constexpr Vec2 kDoneRest{150, -200};
constexpr Vec2 kDoneStart{450, -200};

std::shared_ptr<Shader> BurstShader() {
  std::vector<ShaderProperty> props;
  ShaderProperty pos;
  pos.name = "_Position";
  pos.type = ShaderPropertyType::Vector;
  props.push_back(pos);
  for (const char* name : {"_Progress", "_Strength"}) {
    ShaderProperty p;
    p.name = name;
    p.type = ShaderPropertyType::Float;
    props.push_back(p);
  }
  return Shader::Create("Test/Burst", props, Shader::kQueueTransparent);
}

// At a frame delta of 0.1 s: the wait ends in frame 5 after showing, the buttons slide in
// frames 5 to 7 and are home in frame 8, where the stars and the burst start.
class PanelWinTest : public SwitchboardTest {
 protected:
  PanelWinTest() : SwitchboardTest(0.1) { Build(); }

  // The switchboard with the win and money panels, the painting manager and the full-screen
  // effect; the win panel hidden, as the scene starts, with its buttons and four stars.
  void Build() {
    Transform* root = &canvas->transform();
    SceneObject* cover = CreateUiObject(scene, "VFX Fullscreen", root);
    coverImage = cover->AddComponent<RawImage>();
    cover->AddComponent<VFXFullscreen>();

    panelObject = CreatePanel("Panel Win");
    replayButton = CreateButton(*panelObject, "Replay Button", {200, 80}, kReplayRest);
    doneButton = CreateButton(*panelObject, "Done Button", {200, 80}, kDoneRest);
    row = MakeStarsRow(scene, &panelObject->transform(), 4);
    panelObject->SetActive(false);  // it is created when first shown
    panel = panelObject->AddComponent<PanelWin>();
    panel->replay = {replayButton, kReplayStart};
    panel->done = {doneButton, kDoneStart};
    panel->stars = row.manager;
    panel->bgVFX.shader = burst;
    panel->bgVFX.propNames.position = "_Position";
    panel->bgVFX.propNames.progress = "_Progress";
    panel->bgVFX.propNames.ranges = {"_Strength", "_Other"};

    money = CreateMoneyPanel();
    CreateSwitchboard(nullptr, panel, money);

    // The toy on show while the panel is up: painted from a bare template.
    SceneObject* toy = scene.CreateObject("Toy", &scene.templateRoot());
    level.paintable = TemplateRef{toy};
    paintingManager->paintSDFGenShader = Shader::Create("Test/Paint generator", {});
    paintingManager->texPaintShader = Shader::Create("Test/Paint output", {});
    engine.Step();
    paintingManager->Initialize(level);
    firstToy = paintingManager->GetModel();
  }

  Vec2 ReplayAt() const { return replayButton->GetComponent<RectTransform>()->anchoredPosition(); }
  Vec2 DoneAt() const { return doneButton->GetComponent<RectTransform>()->anchoredPosition(); }
  bool CoverShown() const { return coverImage->object().activeSelf(); }
  float Progress() const { return VFXFullscreen::material->GetFloat("_Progress"); }

  struct Pose {
    float replay;  // fraction of the Replay button's way
    float done;    // fraction of the Done button's way
  };
  Pose Now() const {
    return {(ReplayAt().y - kReplayStart.y) / (kReplayRest.y - kReplayStart.y),
            (DoneAt().x - kDoneStart.x) / (kDoneRest.x - kDoneStart.x)};
  }
  // Shows the panel; the poses right after showing and after each of `frames` frames.
  std::vector<Pose> ShowAndWatch(int frames) {
    std::vector<Pose> poses;
    GUIManager::EnableWin(true);
    poses.push_back(Now());
    for (int i = 0; i < frames; ++i) {
      engine.Step();
      poses.push_back(Now());
    }
    return poses;
  }
  static void ExpectIntro(const std::vector<Pose>& got, const char* showing) {
    // Frame 0 is the moment of showing; both buttons wait at their start offsets until the
    // wait ends in frame 5, slide a third of the way per frame and are home in frame 8.
    const std::vector<float> way = {0, 0, 0, 0, 0, 0.3f, 0.6f, 0.9f, 1, 1};
    ASSERT_EQ(got.size(), way.size());
    for (size_t i = 0; i < way.size(); ++i) {
      EXPECT_NEAR(got[i].replay, way[i], 1e-4f) << showing << ", frame " << i;
      EXPECT_NEAR(got[i].done, way[i], 1e-4f) << showing << ", frame " << i;
    }
  }

  std::shared_ptr<Shader> burst = BurstShader();
  RawImage* coverImage = nullptr;
  SceneObject* panelObject = nullptr;
  PanelWin* panel = nullptr;
  Button* replayButton = nullptr;
  Button* doneButton = nullptr;
  StarsRow row;
  PanelMoney* money = nullptr;
  LevelData level;
  Ref<SceneObject> firstToy;
};

TEST_F(PanelWinTest, TheButtonsSlideInAfterHalfASecond) {
  ExpectIntro(ShowAndWatch(9), "first showing");
  EXPECT_TRUE(panelObject->activeSelf());
  EXPECT_TRUE(money->object().activeSelf());
}

TEST_F(PanelWinTest, TheStarsAndTheBurstStartOnceTheButtonsAreHome) {
  ShowAndWatch(7);
  EXPECT_EQ(VFXFullscreen::material, nullptr) << "no burst while the buttons slide";
  EXPECT_FLOAT_EQ(row.Completness(0), 0.0f);
  engine.Step();  // frame 8: the buttons are home

  EXPECT_FLOAT_EQ(row.Completness(0), 0.1f) << "the stars' first frame";
  EXPECT_FLOAT_EQ(row.manager->step, 0.25f) << "four stars";
  ASSERT_NE(VFXFullscreen::material, nullptr);
  EXPECT_EQ(coverImage->material, VFXFullscreen::material);
  EXPECT_EQ(VFXFullscreen::material->shader(), burst);
  EXPECT_EQ(VFXFullscreen::material->GetVector("_Position"), Vec4(0.5f, 0.9f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(VFXFullscreen::material->GetFloat("_Strength"), 0.5f) << "the first range";
  EXPECT_FLOAT_EQ(VFXFullscreen::material->GetFloat("_Other"), 0.0f);
  EXPECT_TRUE(CoverShown());

  // The burst's progress runs from -0.4 (its first frame) by a frame's delta per frame, ...
  EXPECT_NEAR(Progress(), -0.4f, 1e-5f);
  for (int frame = 1; frame <= 8; ++frame) {
    engine.Step();
    EXPECT_NEAR(Progress(), -0.4f + 0.1f * static_cast<float>(frame), 1e-5f) << "frame " << frame;
  }
  // ... and stays at its last value, shown, until Done.
  engine.Run(30);
  EXPECT_NEAR(Progress(), 0.4f, 1e-5f);
  EXPECT_TRUE(CoverShown());
}

TEST_F(PanelWinTest, DoneHidesThePanelAndTheBurstAndEndsTheStageOnce) {
  ShowAndWatch(60);
  Press(doneButton);
  EXPECT_FALSE(panelObject->activeSelf());
  EXPECT_FALSE(CoverShown());
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(paintingManager->isComplete);
  // The stars went down with the panel: their light no longer sweeps.
  const float dir = row.LightDir(0);
  engine.Run(10);
  EXPECT_FLOAT_EQ(row.LightDir(0), dir);
  EXPECT_EQ(completions, 1);
}

TEST_F(PanelWinTest, DoneDuringTheIntroHidesThePanelAtOnceAndStopsTheIntro) {
  GUIManager::EnableWin(true);
  engine.Run(5);  // the buttons have made their first step
  ASSERT_NEAR(Now().done, 0.3f, 1e-4f);
  Press(doneButton);  // the click lands in frame 7
  EXPECT_FALSE(panelObject->activeSelf());
  EXPECT_FALSE(CoverShown());
  EXPECT_EQ(completions, 1);
  const Pose stopped = Now();
  engine.Run(40);
  // Nothing of the intro goes on: the buttons stay where they were, no star fills and the
  // burst never starts.
  EXPECT_FLOAT_EQ(Now().replay, stopped.replay);
  EXPECT_FLOAT_EQ(Now().done, stopped.done);
  EXPECT_LT(Now().done, 1.0f);
  EXPECT_FLOAT_EQ(row.Completness(0), 0.0f);
  EXPECT_EQ(VFXFullscreen::material, nullptr);
  EXPECT_FALSE(CoverShown());
  EXPECT_EQ(completions, 1);
}

TEST_F(PanelWinTest, ASecondShowingReplaysTheWholeIntro) {
  ExpectIntro(ShowAndWatch(9), "first showing");
  engine.Run(60);
  Press(doneButton);
  engine.Run(3);

  ExpectIntro(ShowAndWatch(9), "second showing");
  // The stars fill again from empty and the burst opens again from its start.
  EXPECT_NEAR(row.Completness(3), 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(row.Completness(0), 0.2f);
  EXPECT_NEAR(Progress(), -0.3f, 1e-5f);
  EXPECT_TRUE(CoverShown());
  EXPECT_EQ(completions, 1);
}

TEST_F(PanelWinTest, ReplayTakesThePanelDownAndBringsAFreshToyWithoutEndingTheStage) {
  ShowAndWatch(60);
  Press(replayButton);
  EXPECT_FALSE(panelObject->activeSelf());
  EXPECT_FALSE(CoverShown());
  EXPECT_FALSE(money->object().activeSelf());
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(paintingManager->isComplete);
  EXPECT_FALSE(firstToy) << "the painted toy is thrown away";
  ASSERT_TRUE(paintingManager->GetModel());
  EXPECT_TRUE(paintingManager->GetModel()->activeSelf()) << "the fresh toy shows at once";
  EXPECT_TRUE(ModelPaintManager::HasModel());
}

TEST_F(PanelWinTest, DoneWithTheToyThrownAwayWarnsAndKeepsThePanelUp) {
  ShowAndWatch(60);
  ModelPaintManager::Restart();  // the toy goes, the panel stays
  LogCapture log;
  Press(doneButton);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no painted toy to hand over"));
  EXPECT_TRUE(panelObject->activeSelf());
  EXPECT_TRUE(CoverShown());
  EXPECT_EQ(completions, 0) << "nothing goes to the shop";
  EXPECT_FALSE(paintingManager->isComplete);

  // Replay still paints the toy again, and its Done is then taken.
  Press(replayButton);
  ASSERT_TRUE(ModelPaintManager::HasModel());
  GUIManager::EnableWin(true);
  engine.Run(60);
  Press(doneButton);
  EXPECT_FALSE(panelObject->activeSelf());
  EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace tf
