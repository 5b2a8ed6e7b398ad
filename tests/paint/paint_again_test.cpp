// Replay on the win panel, played through the level flow: the painted toy is thrown away, the
// win panel, its burst and the money go, the painting camera is back where it stood while
// painting and a fresh toy is there to paint at once, the painting panel a tenth of a second
// later. The toy painted the second time is the one the shop puts on its shelf, with the level's
// money and income, and it shows the second painting, not the first. A replay in the very frames
// where the first finish flight ends leaves painting on.
//
// Sections: the world (the painting stage with the win panel, the money, the shop and the flow);
// the render fixture; what the player sees after a replay; the replay racing the first finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "PaintManagerFixture.h"
#include "PaintPixels.h"
#include "behaviours/OnBecomeLive.h"
#include "engine/cameras/CameraServices.h"
#include "engine/cameras/Screen.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/HeadlessWindow.h"
#include "engine/render/RenderTexture.h"
#include "engine/scenerender/SceneRenderer.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "flow/GameManager.h"
#include "shop/ToyShop.h"
#include "support/OffscreenGlTest.h"
#include "ui/PanelMoney.h"
#include "ui/PanelWin.h"
#include "ui/StarsFixture.h"
#include "vfx/VFXFullscreen.h"

namespace tf {
namespace {

using K = PointerEvent::Kind;
using test::Dominant;
using test::PaintedIn;
using test::PaintManagerStage;
using test::Pixel;
using test::Shows;

constexpr int kWidth = 640, kHeight = 360;
const Color kGreen{0.1f, 0.85f, 0.2f, 1.0f};
constexpr int kMoneyAdd = 7;
constexpr int kIncome = 2;
constexpr Vec2 kReplayRest{-150, -120};
constexpr Vec2 kDoneRest{150, -120};
constexpr Vec2 kStartOffset{0, -400};
constexpr Vec2 kPaintDoneRest{250, 120};

// --- The world ---

// The painting stage of PaintManagerStage with what surrounds it in the game: the win panel
// (Replay, Done, four stars, the burst behind it), the money panel, a shop whose shelf for the
// toy stands where the toy is painted (so the placed toy is seen as it was painted), and the
// level flow with one level that only paints. Both stage cameras carry a notifier, so each
// stage starts as soon as the flow asks for it.
struct ReplayWorld {
  Engine& engine;
  PaintManagerStage stage;
  PanelWin* win = nullptr;
  Button* replayButton = nullptr;
  Button* winDoneButton = nullptr;
  Button* paintDoneButton = nullptr;
  RawImage* cover = nullptr;
  PanelMoney* money = nullptr;
  ToyShop* shop = nullptr;
  GameManager* game = nullptr;

  explicit ReplayWorld(Engine& e) : engine(e), stage(e) {
    Transform* canvas = stage.panel->transform().parent();
    SceneObject* coverObject = CreateUiObject(stage.scene, "VFX Fullscreen", canvas);
    FillParent(*coverObject);
    cover = coverObject->AddComponent<RawImage>();
    coverObject->AddComponent<VFXFullscreen>();
    coverObject->SetActive(false);
    BuildWinPanel(*canvas);
    SceneObject* moneyObject = CreateUiObject(stage.scene, "Panel Money", canvas);
    money = moneyObject->AddComponent<PanelMoney>();
    money->moneyText =
        CreateUiObject(stage.scene, "Money", &moneyObject->transform())->AddComponent<Text>();
    moneyObject->SetActive(false);
    GUIManager::self->panelWin = win;
    GUIManager::self->panelMoney = money;
    // The painting panel's done button, inside this small screen.
    paintDoneButton = stage.panel->done.button.get();
    paintDoneButton->GetComponent<RectTransform>()->SetAnchoredPosition(kPaintDoneRest);
    stage.panel->done.startOffset = kPaintDoneRest + Vec2{0, 200};
    paintDoneButton->object().AddComponent<Image>();
    BuildShop();
    BuildFlow();
    engine.Step();  // the flow's first frame: the painting stage starts
  }

  static void FillParent(SceneObject& o) {
    auto* rt = o.GetComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
  }

  Button* MakeButton(SceneObject& panel, const std::string& name, Vec2 rest) {
    SceneObject* o = CreateUiObject(stage.scene, name, &panel.transform());
    auto* rt = o->GetComponent<RectTransform>();
    rt->sizeDelta = {160, 70};
    rt->SetAnchoredPosition(rest);
    o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
    button->transition = ButtonTransition::None;
    return button;
  }

  void BuildWinPanel(Transform& canvas) {
    SceneObject* panelObject = CreateUiObject(stage.scene, "Panel Win", &canvas);
    FillParent(*panelObject);
    replayButton = MakeButton(*panelObject, "Replay Button", kReplayRest);
    winDoneButton = MakeButton(*panelObject, "Done Button", kDoneRest);
    StarsRow row = MakeStarsRow(stage.scene, &panelObject->transform(), 4);
    const std::shared_ptr<Shader> star = Shader::Load("shaders/star.json");
    for (StarControl* s : row.stars)
      s->image->material = Material::Create(star);
    panelObject->SetActive(false);
    win = panelObject->AddComponent<PanelWin>();
    win->replay = {replayButton, kReplayRest + kStartOffset};
    win->done = {winDoneButton, kDoneRest + kStartOffset};
    win->stars = row.manager;
    win->bgVFX.shader = Shader::Load("shaders/vfx_winburst.json");
    win->bgVFX.propNames.position = "_Position";
    win->bgVFX.propNames.progress = "_Progress";
    win->bgVFX.propNames.ranges = {"_Strength"};
  }

  void BuildShop() {
    shop = stage.scene.CreateObject("Shop")->AddComponent<ToyShop>();
    shop->SetEnabled(false);
    SceneObject* label = stage.scene.CreateObject("Income Label", &stage.scene.templateRoot());
    shop->idPrefab = TemplateRef{label};
    SceneObject* shelf = stage.scene.CreateObject("ShelfToy");
    ToyShop::ShelfData entry;
    entry.name = "Toy";
    entry.shelf = &shelf->transform();
    shop->shelfData.push_back(entry);
  }

  void BuildFlow() {
    stage.manager->paintCamera->object().AddComponent<OnBecomeLive>();
    SceneObject* shelfCam = stage.scene.CreateObject("Shelf VC");
    shelfCam->transform().SetPosition(Vec3{0, 0, -4});
    shelfCam->AddComponent<OnBecomeLive>();
    auto level = std::make_shared<LevelData>(stage.level);
    level->stages = LevelData::Stage::Paint;
    level->moneyAdd = kMoneyAdd;
    level->incomePerSec = kIncome;
    SceneObject* o = stage.scene.CreateObject("Game");
    o->SetActive(false);
    game = o->AddComponent<GameManager>();
    game->levels.push_back(level);
    game->paintingManager = stage.manager;
    game->toyShop = shop;
    game->paintVC = stage.manager->paintCamera;
    game->shelfVC = shelfCam->AddComponent<VirtualCamera>();
    o->SetActive(true);
  }

  ModelPaintManager& manager() const { return *stage.manager; }
  bool WinShown() const { return win->object().activeSelf(); }
  bool PaintingPanelShown() const { return stage.panel->object().activeSelf(); }

  void Feed(K kind, Vec2 p) {
    InputSystem::Of(engine).Feed({kind, PointerEvent::Source::Mouse, 0, p});
  }
  // A tap on a button where it stands: pressed in one frame, the click in the next.
  void Tap(Button& button) {
    const Vec3 p = button.transform().position();
    Feed(K::Move, {p.x, p.y});
    Feed(K::Down, {p.x, p.y});
    engine.Step();
    Feed(K::Up, {p.x, p.y});
    engine.Step();
  }
  Vec2 On(size_t part, Vec2 uv) const { return stage.ScreenOf(*stage.Part(part), uv); }
  // Chooses part B (clear of the toy's drag sphere) with a short press.
  void ChooseB() {
    Feed(K::Move, On(1, {0.5f, 0.5f}));
    Feed(K::Down, On(1, {0.5f, 0.5f}));
    engine.Run(2);
    Feed(K::Up, On(1, {0.5f, 0.5f}));
    engine.Step();
  }
  // Holds past the tap time at a, sweeps to b over a dozen frames, lifts.
  void StrokeOnB(Vec2 a, Vec2 b) {
    Feed(K::Move, On(1, a));
    Feed(K::Down, On(1, a));
    engine.Run(10);
    for (int i = 1; i <= 12; ++i) {
      Feed(K::Move, On(1, a + (b - a) * (static_cast<float>(i) / 12.0f)));
      engine.Step();
    }
    Feed(K::Up, On(1, b));
    engine.Step();
  }
  // The painting panel's Done: Back out of the chosen part, then Done; the win panel comes up.
  void PaintingDone() {
    if (manager().currentPartId >= 0) {
      Tap(*paintDoneButton);
      engine.Run(20);  // the toy turns back
    }
    Tap(*paintDoneButton);
  }
};

// --- The render fixture ---

class PaintAgainTest : public OffscreenGlTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OpenDevice(kWidth, kHeight));
    StartEngine(kWidth, kHeight, EngineConfig{.fixedFrameDelta = 1.0 / 60.0});
    AttachInput(*engine_);
    AttachPhysics(*engine_);
    AttachUi(*engine_);
    AttachCameraServices(*engine_);
    AttachSdkServices(*engine_);
    world_ = std::make_unique<ReplayWorld>(*engine_);
    // Broad nibs, so the strokes cover several screen pixels at this distance.
    for (PaintablePart* part : world_->stage.toy->GetComponentsInChildren<PaintablePart>(true))
      part->brushScale = Vec2{3.0f, 3.0f};
  }
  void TearDown() override {
    world_.reset();
    CloseOffscreen();
  }

  // The toy's painting starts: the model at once, the painting panel 0.1 s later.
  void StartPainting() {
    ASSERT_TRUE(world_->manager().GetModel()) << "the flow did not start painting";
    engine_->Run(10);
    ASSERT_TRUE(world_->PaintingPanelShown());
  }

  Pixel Texel(RenderTexture& buffer, Vec2 uv) {
    const Pixel t = test::ReadTexel(*device_, buffer, uv);
    EXPECT_NE(t[0], -1) << "the buffer could not be read";
    return t;
  }
  Pixel ScreenAt(Vec2 p) {
    device_->SetRenderTarget(nullptr);
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(device_->ReadPixels(static_cast<int>(p.x), static_cast<int>(p.y), 1, 1, rgba));
    if (rgba.size() < 4) return {-1, -1, -1, -1};
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
  }

  std::unique_ptr<ReplayWorld> world_;
};

// --- What the player sees after a replay ---

TEST_F(PaintAgainTest, TheToyPaintedAgainIsTheOneOnTheShelfShowingTheSecondPainting) {
  ReplayWorld& w = *world_;
  StartPainting();
  const Vec2 firstStroke{0.5f, 0.6f}, secondStroke{0.5f, 0.3f};

  // The first painting: a red line across part B.
  w.ChooseB();
  w.StrokeOnB({0.2f, firstStroke.y}, {0.8f, firstStroke.y});
  ASSERT_TRUE(
      PaintedIn(Texel(*w.stage.Part(1)->paintSDFBuffer(), firstStroke), test::kFirstColour));
  const Ref<SceneObject> firstToy = w.manager().GetModel();
  VirtualCamera& paintCam = *w.manager().paintCamera;
  const Vec3 paintingCamPos = paintCam.transform().position();
  w.PaintingDone();
  ASSERT_TRUE(w.WinShown());
  engine_->Run(60);  // the finish flight is over and the win panel's buttons are in
  ASSERT_NE(paintCam.transform().position(), paintingCamPos) << "the finish moved the camera";
  ASSERT_TRUE(w.money->object().activeSelf());

  // Replay: the panel, its burst and the money go, and so does the painted toy.
  w.Tap(*w.replayButton);
  EXPECT_FALSE(w.WinShown());
  EXPECT_FALSE(w.cover->object().activeSelf());
  EXPECT_FALSE(w.money->object().activeSelf());
  EXPECT_FALSE(firstToy) << "the first painting is thrown away";
  EXPECT_EQ(w.game->flowState(), GameManager::FlowState::Paint) << "still the painting stage";
  // A fresh toy to paint, at once, with the camera where it stood while painting.
  const Ref<SceneObject> secondToy = w.manager().GetModel();
  ASSERT_TRUE(secondToy);
  EXPECT_TRUE(secondToy->activeSelf());
  EXPECT_EQ(secondToy->transform().position(), w.manager().modelPos);
  ASSERT_EQ(w.manager().partRefs.size(), 2u);
  EXPECT_FALSE(
      PaintedIn(Texel(*w.stage.Part(1)->paintSDFBuffer(), firstStroke), test::kFirstColour))
      << "the fresh toy has no paint on it";
  EXPECT_FALSE(w.PaintingPanelShown());
  engine_->Run(8);  // 0.1 s and a frame of slack
  EXPECT_TRUE(w.PaintingPanelShown());
  engine_->Run(60);
  EXPECT_NEAR(paintCam.transform().position().z, paintingCamPos.z, 1e-4f)
      << "the first finish does not move the camera any further";
  EXPECT_NEAR(paintCam.transform().position().y, paintingCamPos.y, 1e-4f);

  // The second painting: green, lower down.
  w.stage.palette->onColorPicked.Invoke(kGreen);
  w.ChooseB();
  ASSERT_EQ(w.manager().currentPartId, 1);
  w.StrokeOnB({0.2f, secondStroke.y}, {0.8f, secondStroke.y});
  Ref<SceneObject> partB = &w.stage.Part(1)->object();
  const std::shared_ptr<RenderTexture> bufferB = w.stage.Part(1)->paintSDFBuffer();
  const Vec2 firstAt = w.On(1, firstStroke), secondAt = w.On(1, secondStroke);
  w.PaintingDone();
  ASSERT_TRUE(w.WinShown()) << "the win panel comes back";
  EXPECT_EQ(w.replayButton->GetComponent<RectTransform>()->anchoredPosition(),
            kReplayRest + kStartOffset)
      << "its intro plays again";
  engine_->Run(60);

  // Done: the shop gets the toy painted the second time, with the level's money and income.
  w.Tap(*w.winDoneButton);
  engine_->Run(2);
  EXPECT_EQ(w.game->flowState(), GameManager::FlowState::Shop);
  ASSERT_EQ(w.shop->incomeRef.size(), 1u) << "one toy on display";
  EXPECT_EQ(w.shop->totalMoney, kMoneyAdd);
  EXPECT_EQ(w.shop->totalIncome, kIncome);
  ASSERT_TRUE(secondToy);
  EXPECT_EQ(secondToy->transform().position(), (Vec3{0, 0, 0})) << "on the toy's shelf";
  EXPECT_EQ(w.money->moneyText->text, PanelMoney::MoneyText(kMoneyAdd));

  // It shows the second painting: green where the second line went, the base colour where the
  // first one was.
  ASSERT_TRUE(partB);
  // On the shelf the part shows its paint baked into an 8-bit texture; the buffer is freed.
  const auto baked = std::dynamic_pointer_cast<Texture2D>(
      partB->GetComponent<MeshRenderer>()->material()->GetTexture(PropertyToID("SDFTex")));
  ASSERT_TRUE(baked) << "the shelved part shows a baked texture";
  EXPECT_FALSE(bufferB->IsCreated()) << "the paint buffer is freed";
  EXPECT_TRUE(baked->pixelsReleased()) << "once on the device, no copy is kept in memory";
  engine_->Step();
  EXPECT_EQ(Dominant(ScreenAt(secondAt)), Shows::Green);
  EXPECT_EQ(Dominant(ScreenAt(firstAt)), Shows::Blue);
}

// --- The replay racing the first finish ---

// On a later level the stage is already done, so the finish disables the manager right after
// its half-second flight. A replay pressed in any of the frames around the end of that flight
// must leave the manager on for the toy painted again.
class ReplayDuringTheFlight : public PaintAgainTest, public ::testing::WithParamInterface<int> {};

TEST_P(ReplayDuringTheFlight, LeavesPaintingOnForTheFreshToy) {
  ReplayWorld& w = *world_;
  StartPainting();
  w.manager().isComplete = true;  // as on a second level
  w.PaintingDone();
  engine_->Run(GetParam());
  w.replayButton->onClick.Invoke();  // what the click does, whether the button is in or not
  engine_->Run(15);
  EXPECT_TRUE(w.manager().enabled());
  EXPECT_TRUE(w.PaintingPanelShown());
  w.ChooseB();
  EXPECT_EQ(w.manager().currentPartId, 1) << "the fresh toy can be painted";
}

// The flight's first step runs in the click frame and it ends about 29 frames later; a replay
// just before the frame that ends it is the one that races it.
INSTANTIATE_TEST_SUITE_P(FramesAfterDone, ReplayDuringTheFlight,
                         ::testing::Values(10, 27, 28, 29, 30, 31));

}  // namespace
}  // namespace tf
