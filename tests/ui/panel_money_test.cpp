// The money counter as the player reads it.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/loop/Engine.h"
#include "engine/ui/Text.h"
#include "ui/PanelMoney.h"

namespace tf {
namespace {

// PanelMoney::self is static and outlives each test's engine, so it is cleared on both sides of a
// test: a panel from an earlier scene can't be reached here, and none is left behind for the next
// test.
class PanelMoneyTest : public ::testing::Test {
 protected:
  void SetUp() override { PanelMoney::self.Reset(); }
  void TearDown() override { PanelMoney::self.Reset(); }

  // A money panel with its counter, on an object that may start inactive.
  PanelMoney* MakePanel(bool active) {
    SceneObject* o = engine.scene().CreateObject("PanelMoney");
    // The active flag is set before the component is added: on an active object the panel has
    // become self by the time MakePanel returns, on an inactive one that waits for the first
    // activation.
    o->SetActive(active);
    label = engine.scene().CreateObject("Counter", &o->transform())->AddComponent<Text>();
    label->text = "$ 0.0";
    PanelMoney* panel = o->AddComponent<PanelMoney>();
    panel->moneyText = label;
    return panel;
  }

  Engine engine;
  Text* label = nullptr;
};

TEST_F(PanelMoneyTest, ShowsTheTotalWithADollarSignAndAPointZero) {
  PanelMoney* panel = MakePanel(true);
  EXPECT_EQ(PanelMoney::self.get(), panel);
  struct Case {
    int value;
    const char* shown;
  };
  // The extremes must keep every digit: passing through a float would turn 2147483647 into
  // 2147483648.
  const Case cases[] = {{0, "$ 0.0"},
                        {7, "$ 7.0"},
                        {1250, "$ 1250.0"},
                        {-5, "$ -5.0"},
                        {INT_MAX, "$ 2147483647.0"},
                        {INT_MIN, "$ -2147483648.0"}};
  for (const Case& c : cases) {
    PanelMoney::SetMoney(c.value);
    EXPECT_EQ(label->text, c.shown) << c.value;
  }
}

TEST_F(PanelMoneyTest, UpdatesTheTextWhileThePanelIsHidden) {
  PanelMoney* panel = MakePanel(true);
  panel->object().SetActive(false);
  PanelMoney::SetMoney(42);
  EXPECT_EQ(label->text, "$ 42.0");
}

TEST_F(PanelMoneyTest, DoesNothingBeforeAPanelHasBeenCreatedThenShowsTheFullTotal) {
  PanelMoney* panel = MakePanel(false);  // never active: never created
  PanelMoney::SetMoney(10);
  EXPECT_EQ(label->text, "$ 0.0");
  EXPECT_FALSE(PanelMoney::self);
  panel->object().SetActive(true);
  // The value is the whole total, not an amount to add, so the dropped 10 leaves no trace: the
  // label reads 30, not 40.
  PanelMoney::SetMoney(30);
  EXPECT_EQ(label->text, "$ 30.0");
}

TEST_F(PanelMoneyTest, ForgetsADestroyedPanel) {
  PanelMoney* panel = MakePanel(true);
  engine.scene().Destroy(&panel->object());
  // The handle is checked after a whole frame has run, not straight after Destroy.
  engine.Step();
  EXPECT_FALSE(PanelMoney::self);
  PanelMoney::SetMoney(5);  // nothing to show it on, and no crash
}

}  // namespace
}  // namespace tf
