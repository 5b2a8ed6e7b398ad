// The painting panel as the player sees it: the done button reads "Back" while a part is chosen
// and leaves the part, reads "Done" otherwise and finishes painting (the win and money panels
// come up); the reset button leaves the mode alone; and every showing slides the buttons in
// from their start offsets, fading the reset button up to its own alpha.
#include <gtest/gtest.h>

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
#include "engine/ui/Text.h"
#include "paint/ModelPaintManager.h"
#include "paint/PanelPainting.h"
#include "support/SwitchboardTest.h"
#include "ui/GUIManager.h"
#include "ui/PanelMoney.h"
#include "ui/PanelWin.h"

namespace tf {
namespace {

using Mode = PanelPainting::DoneMode;

constexpr Vec2 kResetTarget{-400, 250};
constexpr Vec2 kResetStart{-400, 450};
constexpr Vec2 kDoneTarget{400, 250};
constexpr Vec2 kDoneStart{700, 250};
constexpr Color kResetColor{0.9f, 0.5f, 0.2f, 0.8f};

class PanelPaintingTest : public SwitchboardTest {
 protected:
  explicit PanelPaintingTest(double delta = 1.0 / 60.0) : SwitchboardTest(delta) { Build(); }

  Button* MakeButton(const std::string& name, Vec2 target) {
    Button* button = CreateButton(*panelObject, name, {180, 72}, target);
    button->GetComponent<Image>()->color = kResetColor;
    return button;
  }

  // The switchboard with the painting, win and money panels, and the painting manager; the
  // painting panel hidden, as the scene starts, with its done label one level down.
  void Build() {
    panelObject = CreatePanel("Panel Painting");
    resetButton = MakeButton("Reset Button", kResetTarget);
    doneButton = MakeButton("Done Button", kDoneTarget);
    SceneObject* face = CreateUiObject(scene, "Done Face", &doneButton->transform());
    label = CreateUiObject(scene, "Done Label", &face->transform())->AddComponent<Text>();
    label->text = "Finish";
    label->raycastTarget = false;
    panelObject->SetActive(false);  // it is created when first shown
    panel = panelObject->AddComponent<PanelPainting>();
    panel->reset = {resetButton, kResetStart};
    panel->done = {doneButton, kDoneStart};

    win = CreateUiObject(scene, "Panel Win", &canvas->transform())->AddComponent<PanelWin>();
    win->object().SetActive(false);
    money = CreateMoneyPanel();
    CreateSwitchboard(panel, win, money);
    engine.Step();
  }

  Vec2 ResetAt() const { return resetButton->GetComponent<RectTransform>()->anchoredPosition(); }
  Vec2 DoneAt() const { return doneButton->GetComponent<RectTransform>()->anchoredPosition(); }
  float ResetAlpha() const { return resetButton->GetComponent<Image>()->color.a; }

  // Shows the panel and lets its intro finish.
  void ShowAndSettle() {
    GUIManager::EnablePainting(true);
    engine.Run(120);
  }

  SceneObject* panelObject = nullptr;
  PanelPainting* panel = nullptr;
  Button* resetButton = nullptr;
  Button* doneButton = nullptr;
  Text* label = nullptr;
  PanelWin* win = nullptr;
  PanelMoney* money = nullptr;
};

TEST_F(PanelPaintingTest, StartsInModeDoneWithTheLabelAsSceneDataWroteIt) {
  ShowAndSettle();
  EXPECT_EQ(panel->ModeDone(), Mode::Done);
  EXPECT_EQ(label->text, "Finish");
}

TEST_F(PanelPaintingTest, TheModeIsWrittenOnTheDoneButtonsFirstLabel) {
  const struct {
    Mode mode;
    const char* text;
  } cases[] = {{Mode::Back, "Back"}, {Mode::Done, "Done"}, {Mode::Back, "Back"}};
  ShowAndSettle();
  for (const auto& c : cases) {
    GUIManager::SetPaintingDoneMode(c.mode);
    EXPECT_EQ(panel->ModeDone(), c.mode);
    EXPECT_EQ(label->text, c.text);
  }
}

TEST_F(PanelPaintingTest, ResetWhileAPartIsChosenLeavesThePartAndTheBackLabel) {
  ShowAndSettle();
  paintingManager->currentPartId = 0;  // as a press on a part leaves it
  GUIManager::SetPaintingDoneMode(Mode::Back);
  Press(resetButton);
  EXPECT_EQ(paintingManager->currentPartId, 0);
  EXPECT_EQ(panel->ModeDone(), Mode::Back);
  EXPECT_EQ(label->text, "Back");
  EXPECT_TRUE(panelObject->activeSelf());
  EXPECT_FALSE(win->object().activeSelf());
  EXPECT_EQ(completions, 0);
}

TEST_F(PanelPaintingTest, BackThenDoneLeavesThePartThenFinishesPainting) {
  ShowAndSettle();
  GUIManager::SetPaintingDoneMode(Mode::Back);
  Press(doneButton);
  // In the frame of the click the button reads Done again; painting goes on.
  EXPECT_EQ(panel->ModeDone(), Mode::Done);
  EXPECT_EQ(label->text, "Done");
  EXPECT_TRUE(panelObject->activeSelf());
  EXPECT_FALSE(win->object().activeSelf());
  EXPECT_FALSE(money->object().activeSelf());
  EXPECT_EQ(completions, 0);

  Press(doneButton);
  EXPECT_FALSE(panelObject->activeSelf());
  EXPECT_TRUE(win->object().activeSelf());
  EXPECT_TRUE(money->object().activeSelf());
  // Finishing starts the finish of the stage; the win panel's Done button completes it.
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(paintingManager->isComplete);
}

TEST_F(PanelPaintingTest, WithTheSwitchboardGoneDoneWarnsAndLeavesTheWinPanelHidden) {
  ShowAndSettle();
  scene.Destroy(&gui->object());
  engine.Step();
  LogCapture log;
  Press(doneButton);
  EXPECT_FALSE(panelObject->activeSelf());
  EXPECT_FALSE(win->object().activeSelf());
  EXPECT_FALSE(money->object().activeSelf());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "GUIManager not created (EnableWin)"));
}

TEST_F(PanelPaintingTest, AnUnknownModeMakesTheDoneButtonDoNothing) {
  ShowAndSettle();
  panel->doneMode = static_cast<Mode>(7);
  Press(doneButton);
  EXPECT_TRUE(panelObject->activeSelf());
  EXPECT_FALSE(win->object().activeSelf());
  EXPECT_EQ(label->text, "Finish");
  EXPECT_EQ(completions, 0);
}

// The intro at a frame delta of 0.1 s.
class PanelPaintingIntroTest : public PanelPaintingTest {
 protected:
  PanelPaintingIntroTest() : PanelPaintingTest(0.1) {}

  struct Pose {
    float reset;  // fraction of the reset button's way
    float alpha;  // fraction of the reset image's own alpha
    float done;   // fraction of the done button's way
  };
  // Where the buttons stand and how far the reset image has faded.
  Pose Now() const {
    const float resetWay = (ResetAt().y - kResetStart.y) / (kResetTarget.y - kResetStart.y);
    const float doneWay = (DoneAt().x - kDoneStart.x) / (kDoneTarget.x - kDoneStart.x);
    return {resetWay, ResetAlpha() / kResetColor.a, doneWay};
  }
  // Shows the panel and returns the pose right after showing and after each of `frames`
  // frames.
  std::vector<Pose> ShowAndWatch(int frames) {
    std::vector<Pose> poses;
    GUIManager::EnablePainting(true);
    poses.push_back(Now());
    for (int i = 0; i < frames; ++i) {
      engine.Step();
      poses.push_back(Now());
    }
    return poses;
  }
  static void ExpectPoses(const std::vector<Pose>& got, const std::vector<Pose>& want,
                          const char* showing) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(got[i].reset, want[i].reset, 1e-4f) << showing << ", frame " << i;
      EXPECT_NEAR(got[i].alpha, want[i].alpha, 1e-4f) << showing << ", frame " << i;
      EXPECT_NEAR(got[i].done, want[i].done, 1e-4f) << showing << ", frame " << i;
    }
  }

  // Frame 0 is the moment of showing; the 0.5 s wait ends in frame 5, the first frame after it.
  // The reset phase ends in frame 8, where the done phase makes its first step, and both
  // buttons are home in frame 11, the seventh after the wait.
  const std::vector<Pose> kIntro = {
      {0, 1, 0},          {0, 1, 0},       {0, 1, 0},       {0, 1, 0},          {0, 1, 0},
      {0.3f, 0.3f, 0},    {0.6f, 0.6f, 0}, {0.9f, 0.9f, 0}, {0.9f, 0.9f, 0.3f}, {0.9f, 0.9f, 0.6f},
      {0.9f, 0.9f, 0.9f}, {1, 1, 1},       {1, 1, 1}};
};

TEST_F(PanelPaintingIntroTest, SlidesTheResetButtonInWithItsFadeThenTheDoneButton) {
  ExpectPoses(ShowAndWatch(12), kIntro, "first showing");
  EXPECT_EQ(resetButton->GetComponent<Image>()->color, kResetColor);
}

TEST_F(PanelPaintingIntroTest, ASecondShowingReplaysTheIntro) {
  ExpectPoses(ShowAndWatch(12), kIntro, "first showing");
  GUIManager::EnablePainting(false);
  engine.Run(3);
  ExpectPoses(ShowAndWatch(12), kIntro, "second showing");
  EXPECT_EQ(resetButton->GetComponent<Image>()->color, kResetColor);
}

}  // namespace
}  // namespace tf
