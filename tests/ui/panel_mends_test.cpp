// The win and painting panels in the game's own scene, as a player meets them: while the win
// panel is up a hold on the toy behind it chooses nothing; a panel hidden in the middle of its
// intro shows its buttons where they belong the next time; the stars start empty on every
// showing of the win panel; the painting panel never shows over the view the camera is
// leaving.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Registration.h"
#include "app/game/GameRunner.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraDirector.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/loop/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderPropertyId.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "paint/ModelPaintManager.h"
#include "paint/PaintablePart.h"
#include "paint/PanelPainting.h"
#include "support/GameStatics.h"
#include "ui/GUIManager.h"
#include "ui/PanelWin.h"
#include "ui/StarControl.h"
#include "ui/StarsManager.h"

namespace tf {
namespace {

class PanelMendsTest : public ::testing::Test {
 protected:
  PanelMendsTest() {
    RegisterAllComponents();
    ResetGameStatics();
    GameOptions options;
    options.headless = true;
    options.frames = 1;
    options.width = 640;
    options.height = 360;
    options.level = 3;  // the rocket: no unpacking, so straight on to the painting below
    runner_ = std::make_unique<GameRunner>(options);
  }
  ~PanelMendsTest() override {
    runner_.reset();
    ResetGameStatics();
  }

  Engine& engine() { return runner_->engine(); }
  bool StepUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      engine().Step();
    }
    return done();
  }
  PanelPainting& painting() { return *GUIManager::self->panelPainting; }
  PanelWin& win() { return *GUIManager::self->panelWin; }
  // The painting panel is up and its intro is over.
  bool StartPainting() {
    if (!runner_->Start()) return false;
    engine().Step();
    // Painting at once, with the level's own toy, instead of assembling it first.
    GameManager* game = engine().scene().FindObjectOfType<GameManager>(true);
    if (!game) return false;
    game->StartPainting();
    if (!StepUntil([this] { return GUIManager::self && painting().object().activeSelf(); }, 900))
      return false;
    for (int i = 0; i < 90; ++i)
      engine().Step();
    return true;
  }
  static Vec2 Pos(const ButtonRef& ref) {
    return ref.button->GetComponent<RectTransform>()->anchoredPosition();
  }
  void Feed(PointerEvent::Kind kind, Vec2 at) {
    InputSystem::Of(engine()).Feed({kind, PointerEvent::Source::Mouse, 0, at});
  }

  std::unique_ptr<GameRunner> runner_;
};

TEST_F(PanelMendsTest, AHoldBehindTheWinPanelChoosesNoPartAndPaintsNothing) {
  ASSERT_TRUE(StartPainting());
  ModelPaintManager& manager = *ModelPaintManager::self;
  ASSERT_TRUE(manager.modelGo);
  painting().done.button->onClick.Invoke();  // Done: the win panel comes up
  ASSERT_TRUE(win().object().activeSelf());

  // A finger held still on the toy as it flies off, following it.
  const PaintablePart* part = manager.modelGo->GetComponentInChildren<PaintablePart>();
  ASSERT_NE(part, nullptr);
  const auto onToy = [&] {
    const Vec3 p = Camera::main()->WorldToScreenPoint(part->transform().position());
    return Vec2{p.x, p.y};
  };
  Feed(PointerEvent::Kind::Down, onToy());
  for (int i = 0; i < 120; ++i) {
    engine().Step();
    Feed(PointerEvent::Kind::Move, onToy());
    ASSERT_EQ(manager.currentPartId, -1) << "frame " << i << ": a part was chosen";
  }
  Feed(PointerEvent::Kind::Up, onToy());
  engine().Step();
  EXPECT_EQ(painting().doneMode, PanelPainting::DoneMode::Done);
  const Text* label = painting().done.button->object().GetComponentInChildren<Text>(true);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Done") << "the next level's Done button would read Back";
}

TEST_F(PanelMendsTest, APanelHiddenDuringItsIntroShowsItsButtonsAtRestNextTime) {
  ASSERT_TRUE(StartPainting());
  const Vec2 resetRest = Pos(painting().reset);
  const Vec2 doneRest = Pos(painting().done);
  const Color resetColor = painting().reset.button->GetComponent<Image>()->color;
  const Vec2 replayRest = Pos(win().replay);
  const Vec2 winDoneRest = Pos(win().done);

  // The painting panel hidden and shown again, then hidden part way through its slide.
  painting().object().SetActive(false);
  painting().object().SetActive(true);
  for (int i = 0; i < 40; ++i)  // past the wait, the reset button half way in
    engine().Step();
  ASSERT_NE(Pos(painting().reset), resetRest);
  painting().object().SetActive(false);
  painting().object().SetActive(true);
  for (int i = 0; i < 120; ++i)
    engine().Step();
  EXPECT_EQ(Pos(painting().reset), resetRest);
  EXPECT_EQ(Pos(painting().done), doneRest);
  EXPECT_EQ(painting().reset.button->GetComponent<Image>()->color.a, resetColor.a);

  // The win panel hidden during its slide, then shown again.
  win().object().SetActive(true);
  for (int i = 0; i < 36; ++i)
    engine().Step();
  ASSERT_NE(Pos(win().replay), replayRest);
  win().object().SetActive(false);
  win().object().SetActive(true);
  for (int i = 0; i < 120; ++i)
    engine().Step();
  EXPECT_EQ(Pos(win().replay), replayRest);
  EXPECT_EQ(Pos(win().done), winDoneRest);
}

TEST_F(PanelMendsTest, TheStarsStartEmptyOnEveryShowingOfTheWinPanel) {
  ASSERT_TRUE(StartPainting());
  StarsManager& row = *win().stars;
  ASSERT_FALSE(row.stars.empty());
  static const ShaderPropertyId kFill = PropertyToID("_Completness");
  const auto fill = [&](size_t i) { return row.stars[i]->image->material->GetFloat(kFill); };
  win().object().SetActive(true);
  for (int i = 0; i < 360; ++i)  // the intro and both phases of the stars
    engine().Step();
  ASSERT_FLOAT_EQ(fill(0), 1.0f);
  win().object().SetActive(false);

  win().object().SetActive(true);
  for (int frame = 0; frame < 45; ++frame) {  // the wait and the slide, before the stars fill
    for (size_t i = 0; i < row.stars.size(); ++i)
      ASSERT_FLOAT_EQ(fill(i), 0.0f) << "star " << i << " at frame " << frame;
    engine().Step();
  }
}

TEST_F(PanelMendsTest, ThePaintingPanelWaitsUnseenForTheCameraToReachItsView) {
  ASSERT_TRUE(StartPainting());
  GameManager* game = engine().scene().FindObjectOfType<GameManager>(true);
  ASSERT_TRUE(game && game->shelfVC && game->paintVC);
  const CanvasGroup* group = painting().GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->alpha, 1.0f);

  // Over to the shelf and back, the panel coming up as the camera sets off for the painting.
  painting().object().SetActive(false);
  game->shelfVC->SetPriority(game->paintVC->Priority + 50);
  for (int i = 0; i < 120; ++i)
    engine().Step();
  game->shelfVC->SetPriority(0);
  engine().Step();
  ASSERT_TRUE(CameraDirector::Main()->IsBlending());
  painting().object().SetActive(true);
  engine().Step();
  int hidden = 0;
  while (CameraDirector::Main()->IsBlending()) {
    EXPECT_EQ(group->alpha, 0.0f) << "the palette shows over the shop";
    EXPECT_FALSE(group->blocksRaycasts);
    ++hidden;
    engine().Step();
  }
  EXPECT_GT(hidden, 10);
  engine().Step();
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(group->blocksRaycasts);

  // A close-up the player starts later leaves the panel where it is.
  game->shelfVC->SetPriority(game->paintVC->Priority + 50);
  engine().Step();
  engine().Step();
  ASSERT_TRUE(CameraDirector::Main()->IsBlending());
  EXPECT_EQ(group->alpha, 1.0f);
}

}  // namespace
}  // namespace tf
