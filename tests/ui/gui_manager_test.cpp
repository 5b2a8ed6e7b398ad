// The panel switchboard as the other subsystems and the player see it: panels switched on and
// off through its static operations, the tutorial hint fading in after two seconds and the
// no-levels pane fading in at the end of the game.
#include <gtest/gtest.h>

#include <vector>

#include "core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "paint/PanelPainting.h"
#include "ui/GUIManager.h"
#include "ui/PanelMoney.h"
#include "ui/PanelWin.h"

namespace tf {
namespace {

class GUIManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GUIManager::self.Reset();
    PanelMoney::self.Reset();
  }
  void TearDown() override {
    GUIManager::self.Reset();
    PanelMoney::self.Reset();
  }

  // Builds the switchboard with its panels, the hint and the pane, all active as in the
  // scene file.
  void Build(Engine& engine) {
    Scene& scene = engine.scene();
    root = scene.CreateObject("GUI");
    Transform* parent = &root->transform();
    painting = scene.CreateObject("PanelPainting", parent)->AddComponent<PanelPainting>();
    win = scene.CreateObject("PanelWin", parent)->AddComponent<PanelWin>();
    money = scene.CreateObject("PanelMoney", parent)->AddComponent<PanelMoney>();
    tutorial = scene.CreateObject("Tutorial", parent);
    tutorialGroup = tutorial->AddComponent<CanvasGroup>();
    pane = scene.CreateObject("PaneNoLevels", parent);
    paneGroup = pane->AddComponent<CanvasGroup>();
    gui = root->AddComponent<GUIManager>();
    gui->panelPainting = painting;
    gui->panelWin = win;
    gui->panelMoney = money;
    gui->panelTutorial = tutorial;
    gui->CanvasGroupTutorial = tutorialGroup;
    gui->PaneNoLevels = pane;
    gui->CanvasGroupTPaneNoLevels = paneGroup;
  }

  struct Look {
    bool active;
    float alpha;
    bool operator==(const Look&) const = default;
  };
  static Look Of(SceneObject* o, CanvasGroup* g) { return {o->activeSelf(), g->alpha}; }

  SceneObject* root = nullptr;
  PanelPainting* painting = nullptr;
  PanelWin* win = nullptr;
  PanelMoney* money = nullptr;
  SceneObject* tutorial = nullptr;
  CanvasGroup* tutorialGroup = nullptr;
  SceneObject* pane = nullptr;
  CanvasGroup* paneGroup = nullptr;
  GUIManager* gui = nullptr;
};

EngineConfig Delta(double d) {
  EngineConfig c;
  c.fixedFrameDelta = d;
  return c;
}

TEST_F(GUIManagerTest, IsTheSwitchboardInUseFromCreationUntilDestroyed) {
  Engine engine;
  Build(engine);
  EXPECT_EQ(GUIManager::self.get(), gui) << "set when created, before its first frame";
  engine.scene().Destroy(root);
  engine.Step();
  EXPECT_FALSE(GUIManager::self);
  LogCapture log;
  EXPECT_EQ(GUIManager::EnableMoney(true), nullptr);
  GUIManager::ShowPaneNoLevels();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "GUIManager not created"));
}

TEST_F(GUIManagerTest, FirstFrameHidesTheHintAndThePane) {
  Engine engine;
  Build(engine);
  EXPECT_TRUE(tutorial->activeSelf());
  EXPECT_TRUE(pane->activeSelf());
  engine.Step();
  EXPECT_FALSE(tutorial->activeSelf());
  EXPECT_FALSE(pane->activeSelf());
}

TEST_F(GUIManagerTest, TutorialHintFadesInTwoSecondsAfterTheFirstFrame) {
  Engine engine(Delta(0.25));
  Build(engine);
  std::vector<Look> seen;
  for (int i = 0; i < 14; ++i) {
    engine.Step();
    seen.push_back(Of(tutorial, tutorialGroup));
  }
  // The first frame is at 0.25 s; the wait ends at 2.25 s, on the ninth frame, which already
  // adds its delta to the fade.
  const std::vector<Look> expected = {{false, 1.0f}, {false, 1.0f}, {false, 1.0f}, {false, 1.0f},
                                      {false, 1.0f}, {false, 1.0f}, {false, 1.0f}, {false, 1.0f},
                                      {true, 0.25f}, {true, 0.5f},  {true, 0.75f}, {true, 1.0f},
                                      {true, 1.0f},  {true, 1.0f}};
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].active, expected[i].active) << "frame " << i + 1;
    EXPECT_FLOAT_EQ(seen[i].alpha, expected[i].alpha) << "frame " << i + 1;
  }
}

TEST_F(GUIManagerTest, AFrameLongerThanASecondJumpsTheFadeToItsDeltaThenToOne) {
  Engine engine(Delta(1.5));
  Build(engine);
  engine.Step();  // 1.5 s: first frame, the wait starts
  engine.Step();  // 3.0 s
  EXPECT_FALSE(tutorial->activeSelf());
  engine.Step();  // 4.5 s: the wait is over
  EXPECT_TRUE(tutorial->activeSelf());
  EXPECT_FLOAT_EQ(tutorialGroup->alpha, 1.5f);
  engine.Step();
  EXPECT_FLOAT_EQ(tutorialGroup->alpha, 1.0f);
}

TEST_F(GUIManagerTest, WaitsAndFadesStandStillAtTimeScaleZero) {
  Engine engine(Delta(0.25));
  Build(engine);
  engine.Step();
  Time::SetTimeScale(0.0f);
  engine.Run(40);
  EXPECT_FALSE(tutorial->activeSelf()) << "the 2 s wait does not pass";
  Time::SetTimeScale(1.0f);
  engine.Run(9);  // 2.25 s of game time after the first frame: active, fading
  ASSERT_TRUE(tutorial->activeSelf());
  EXPECT_FLOAT_EQ(tutorialGroup->alpha, 0.5f);
  Time::SetTimeScale(0.0f);
  engine.Run(40);
  EXPECT_FLOAT_EQ(tutorialGroup->alpha, 0.5f) << "the fade stands still";
  Time::SetTimeScale(1.0f);
  engine.Run(3);
  EXPECT_FLOAT_EQ(tutorialGroup->alpha, 1.0f);
}

TEST_F(GUIManagerTest, NoLevelsPaneIsActiveAndClearAtOnceThenFadesInAfterTwoSeconds) {
  Engine engine(Delta(0.25));
  Build(engine);
  engine.Run(20);  // the tutorial has long finished
  ASSERT_FALSE(pane->activeSelf());
  GUIManager::ShowPaneNoLevels();
  EXPECT_EQ(Of(pane, paneGroup), (Look{true, 0.0f}));
  std::vector<float> alphas;
  for (int i = 0; i < 14; ++i) {
    engine.Step();
    ASSERT_TRUE(pane->activeSelf());
    alphas.push_back(paneGroup->alpha);
  }
  // The wait that starts between frames ends on the eighth frame (2 s later).
  const std::vector<float> expected = {0, 0, 0, 0, 0, 0, 0, 0.25f, 0.5f, 0.75f, 1, 1, 1, 1};
  EXPECT_EQ(alphas, expected);
}

TEST_F(GUIManagerTest, StaticOperationsSwitchThePanels) {
  Engine engine;
  Build(engine);
  engine.Step();

  EXPECT_EQ(GUIManager::EnablePainting(false), painting);
  EXPECT_FALSE(painting->object().activeSelf());
  EXPECT_EQ(GUIManager::EnablePainting(true), painting);
  EXPECT_TRUE(painting->object().activeSelf());

  GUIManager::SetPaintingDoneMode(PanelPainting::DoneMode::Back);
  EXPECT_EQ(painting->ModeDone(), PanelPainting::DoneMode::Back);
  GUIManager::SetPaintingDoneMode(PanelPainting::DoneMode::Done);
  EXPECT_EQ(painting->ModeDone(), PanelPainting::DoneMode::Done);

  // The win panel takes the money panel along; the money panel also goes on its own.
  for (bool on : {false, true, false}) {
    EXPECT_EQ(GUIManager::EnableWin(on), win);
    EXPECT_EQ(win->object().activeSelf(), on);
    EXPECT_EQ(money->object().activeSelf(), on);
  }
  EXPECT_EQ(GUIManager::EnableMoney(true), money);
  EXPECT_TRUE(money->object().activeSelf());
  EXPECT_FALSE(win->object().activeSelf());
  GUIManager::EnableMoney(false);
  EXPECT_FALSE(money->object().activeSelf());
}

TEST_F(GUIManagerTest, EnableWinStillSwitchesTheMoneyPanelWithoutAWinPanel) {
  Engine engine;
  Build(engine);
  gui->panelWin.Reset();
  engine.Step();
  EXPECT_EQ(GUIManager::EnableWin(false), nullptr);
  EXPECT_FALSE(money->object().activeSelf());
}

}  // namespace
}  // namespace tf
