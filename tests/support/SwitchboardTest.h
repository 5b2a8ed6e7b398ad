#pragma once
// SwitchboardTest: the fixture base for tests of a panel that the switchboard (GUIManager)
// shows, as the game's scene holds it: an engine at a fixed frame delta with pointer input and
// the UI attached, a canvas, and the painting manager (its completions counted). A test builds
// its panel with CreatePanel and CreateButton, hands it to CreateSwitchboard with a hidden money
// panel from CreateMoneyPanel, and taps buttons with Press. The game's class-wide state is put
// back before and after each test.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/input/Touch.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "paint/ModelPaintManager.h"
#include "support/GameStatics.h"
#include "ui/GUIManager.h"
#include "ui/PanelMoney.h"
#include "ui/PanelWin.h"

namespace tf {

class SwitchboardTest : public ::testing::Test {
 protected:
  explicit SwitchboardTest(double frameDelta) : engine(Delta(frameDelta)) {
    ResetGameStatics();
    AttachInput(engine);
    canvas = CreateCanvas(scene, "Canvas");
    paintingManager = scene.CreateObject("Painting")->AddComponent<ModelPaintManager>();
    paintingManager->onComplete.AddListener([this] { ++completions; });
  }
  ~SwitchboardTest() override { ResetGameStatics(); }

  // A panel filling the canvas, as the scene's panels do.
  SceneObject* CreatePanel(const std::string& name) {
    SceneObject* o = CreateUiObject(scene, name, &canvas->transform());
    auto* rt = o->GetComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    return o;
  }
  // A button in a panel: an image the size of the button, and no transition of its own.
  Button* CreateButton(SceneObject& panel, const std::string& name, Vec2 size, Vec2 at) {
    SceneObject* o = CreateUiObject(scene, name, &panel.transform());
    auto* rt = o->GetComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(at);
    o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
    button->transition = ButtonTransition::None;
    return button;
  }
  // The money panel, hidden as the scene starts.
  PanelMoney* CreateMoneyPanel() {
    auto* money =
        CreateUiObject(scene, "Panel Money", &canvas->transform())->AddComponent<PanelMoney>();
    money->object().SetActive(false);
    return money;
  }
  // The switchboard over the panels given (any may be null).
  GUIManager* CreateSwitchboard(PanelPainting* painting, PanelWin* win, PanelMoney* money) {
    gui = scene.CreateObject("GUI")->AddComponent<GUIManager>();
    gui->panelPainting = painting;
    gui->panelWin = win;
    gui->panelMoney = money;
    return gui;
  }

  void Feed(PointerEvent::Kind kind, Vec2 p) {
    InputSystem::Of(engine).Feed({kind, PointerEvent::Source::Mouse, 0, p});
  }
  // A tap on a button: pressed in one frame, released in the next (the click lands there).
  void Press(Button* button) {
    const Vec3 p = button->transform().position();
    Feed(PointerEvent::Kind::Down, {p.x, p.y});
    engine.Step();
    Feed(PointerEvent::Kind::Up, {p.x, p.y});
    engine.Step();
  }

  Engine engine;
  Scene& scene = engine.scene();
  EventSystem& ui = AttachUi(engine);
  Canvas* canvas = nullptr;
  ModelPaintManager* paintingManager = nullptr;
  GUIManager* gui = nullptr;
  int completions = 0;

 private:
  static EngineConfig Delta(double d) {
    EngineConfig c;
    c.fixedFrameDelta = d;
    return c;
  }
};

}  // namespace tf
