// Pointer presses, releases and drags on interface graphics, driven through the input system as
// a player's finger or mouse would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GameInputShield.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/MouseGesture.h"

namespace tf {
namespace {

using K = PointerEvent::Kind;

// Writes every pointer event it gets as "<object>.<event>".
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
  // Must be set before the first event arrives, since Write uses it unchecked; the fixture's
  // Handler does so right after adding the component.
  std::vector<std::string>* log = nullptr;
  // Kept per recorder rather than in the shared log, so a test can tell which object received
  // which drag positions.
  std::vector<Vec2> dragPositions;
  void Write(const char* what) { log->push_back(name() + "." + what); }
  void OnPointerDown(const PointerEventData&) override { Write("down"); }
  void OnPointerUp(const PointerEventData&) override { Write("up"); }
  void OnPointerClick(const PointerEventData&) override { Write("click"); }
  void OnBeginDrag(const PointerEventData&) override { Write("begin"); }
  void OnDrag(const PointerEventData& e) override {
    Write("drag");
    dragPositions.push_back(e.position);
  }
  void OnEndDrag(const PointerEventData&) override { Write("end"); }
};

// Takes presses, releases and drags but no clicks, like the palette's background.
struct Absorber : Component, IPointerDownHandler, IPointerUpHandler, IDragHandler {
  // Set by the fixture's Handler, under the same rule as the recorder's log.
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(const PointerEventData&) override { log->push_back(name() + ".down"); }
  void OnPointerUp(const PointerEventData&) override { log->push_back(name() + ".up"); }
  void OnDrag(const PointerEventData&) override { log->push_back(name() + ".drag"); }
};

// Tests place graphics at screen pixels, queue pointer events with Feed or Gesture, and run frames
// so that the input system and then the event system act on them. Handlers and button listeners
// append to one log, and Take reads it, so a test can check both which events came and in what
// order across objects.
class UiPointerTest : public ::testing::Test {
 protected:
  UiPointerTest() {
    // Starts an input frame in the SampleInput phase of every engine frame; this is what makes
    // events queued by Feed take effect in the following Step.
    engine.AddPhaseHook(FramePhase::SampleInput, [this] { InputSystem::Of(engine).BeginFrame(); });
  }

  // A graphic centred on a screen pixel, under parent (the canvas when null).
  template <typename G = Image>
  G* Box(const std::string& name, Vec2 center, Vec2 size, Transform* parent = nullptr) {
    Transform* p = parent ? parent : &canvas->transform();
    SceneObject* o = CreateUiObject(scene, name, p);
    auto* rt = o->GetComponent<RectTransform>();
    rt->sizeDelta = size;
    // Sets a world position, so center means the same screen pixel whether the graphic hangs under
    // the canvas or under another graphic.
    rt->transform().SetPosition({center, 0.0f});
    return o->AddComponent<G>();
  }
  Button* MakeButton(const std::string& name, Vec2 center, Vec2 size) {
    Image* image = Box(name, center, size);
    auto* b = image->object().AddComponent<Button>();
    // The name is captured by value because the listener is called long after this function's
    // argument is gone.
    b->onClick.AddListener([this, name] { log.push_back(name + ".onClick"); });
    return b;
  }
  // Adds a handler next to the graphic and connects it to the shared log; H needs a log member of
  // the matching pointer type.
  template <typename H>
  H* Handler(Graphic* g) {
    auto* h = g->object().AddComponent<H>();
    h->log = &log;
    return h;
  }

  // Only queues the event: nothing reaches the handlers or the game's input until the next Step,
  // which lets a test put several events into one frame.
  void Feed(K kind, Vec2 p) {
    InputSystem::Of(engine).Feed({kind, PointerEvent::Source::Mouse, 0, p});
  }
  // Presses at the first point, moves through the others and releases at the last; a path of one
  // point is a tap.
  void Gesture(const std::vector<Vec2>& path) { MouseGesture(engine, path); }
  void Tap(Vec2 p) { Gesture({p}); }
  // Empties the log as it returns it, so each check sees only what happened since the previous
  // Take.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
  // Keeps the order of RaycastAll, topmost first, and needs no frame to have run since the scene
  // changed.
  std::vector<std::string> Names(Vec2 p) {
    std::vector<std::string> out;
    for (const UiHit& h : ui.RaycastAll(p))
      out.push_back(h.graphic->name());
    return out;
  }

  using V = std::vector<std::string>;
  // Declared before the engine and so destroyed after it; the components that hold its address
  // never outlive it.
  std::vector<std::string> log;
  Engine engine;
  Scene& scene = engine.scene();
  EventSystem& ui = AttachUi(engine);
  Canvas* canvas = CreateCanvas(scene, "Canvas");
};

// The path starts with the press and ends with the release; points between them are passed with
// the pointer held.
struct ClickCase {
  const char* name;
  std::vector<Vec2> path;
  bool clicks;
};

TEST_F(UiPointerTest, AClickNeedsThePressAndTheReleaseOnTheButton) {
  // The button covers x 540 to 740 and y 310 to 410, so alsoOn lies near its corner, still inside,
  // and off is well clear of it.
  const Vec2 on{640, 360}, alsoOn{720, 390}, off{100, 100};
  const ClickCase cases[] = {
      {"press and release on it", {on}, true},
      {"press and release at different points on it", {on, alsoOn}, true},
      {"press on it, release elsewhere", {on, off}, false},
      {"press elsewhere, release on it", {off, on}, false},
      {"press on it, slide off and back, release on it", {on, off, alsoOn}, true},
  };
  // One button serves all the cases, so a gesture that left a press behind would show up in the
  // next case.
  MakeButton("Button", on, {200, 100});
  for (const ClickCase& c : cases) {
    Gesture(c.path);
    EXPECT_EQ(Take(), c.clicks ? V{"Button.onClick"} : V{}) << c.name;
  }
}

// A scripted press and release aimed at a button by its name lands on the button's centre, as a
// QA script or the web page's test aims at the interface; a label inside it is found as well.
TEST_F(UiPointerTest, AScriptAimedAtAButtonByNameClicksIt) {
  // A decoy whose name also ends in "Button": a loose name match would click it and log its name
  // instead.
  MakeButton("Other Button", {640, 360}, {200, 100});
  Button* target = MakeButton("Replay Button", {300, 150}, {160, 60});
  // Sits 20 pixels right of the button's centre, so the x of 320 expected below can only be the
  // label's own centre.
  Box<Text>("Label", {320, 150}, {80, 30}, &target->transform());
  engine.Step();  // lays the canvas out
  std::string why;
  const std::optional<Vec2> at = InputScript::ScreenPointOf("Replay Button", why);
  ASSERT_TRUE(at) << why;
  EXPECT_NEAR(at->x, 300.0f, 0.5f);
  EXPECT_NEAR(at->y, 150.0f, 0.5f);
  const std::optional<Vec2> label = InputScript::ScreenPointOf("Label", why);
  ASSERT_TRUE(label) << why;
  EXPECT_NEAR(label->x, 320.0f, 0.5f);

  InputScript script;
  // Scripted events carry frame numbers, so they are counted from the current frame: down in the
  // next one, up in the one after. Running four frames covers both with room to spare.
  const uint64_t now = Time::frameCount();
  // No position is given, only a name, so the script has to find the point on the screen itself.
  script.Add({now + 1, K::Down, PointerEvent::Source::Touch, 0, std::nullopt, "Replay Button"});
  script.Add({now + 2, K::Up, PointerEvent::Source::Touch, 0, std::nullopt, "Replay Button"});
  script.Attach(InputSystem::Of(engine));
  engine.Run(4);
  EXPECT_EQ(Take(), (V{"Replay Button.onClick"}));
}

TEST_F(UiPointerTest, APressOnAButtonsLabelClicksTheButton) {
  Button* b = MakeButton("Button", {640, 360}, {200, 100});
  Text* label = Box<Text>("Label", {640, 360}, {120, 40}, &b->transform());
  label->text = "Done";
  // The label has no handler of its own, so the press has to climb from the graphic that was hit
  // to the button above it.
  ASSERT_EQ(ui.Raycast({640, 360}), &label->object()) << "the label is on top";
  Tap({640, 360});
  EXPECT_EQ(Take(), (V{"Button.onClick"}));
}

TEST_F(UiPointerTest, ButtonsThatAreNotInteractableIgnoreClicks) {
  Button* b = MakeButton("Button", {640, 360}, {200, 100});
  b->interactable = false;
  Tap({640, 360});
  EXPECT_EQ(Take(), V{});
  EXPECT_EQ(b->CurrentTint(), b->colors.disabledColor);

  b->interactable = true;
  auto* group = canvas->object().AddComponent<CanvasGroup>();
  // The button's own flag is on again here, so only the group on the canvas can be what stops the
  // click.
  group->interactable = false;
  Tap({640, 360});
  EXPECT_EQ(Take(), V{}) << "a canvas group above switches it off too";
  group->interactable = true;
  Tap({640, 360});
  EXPECT_EQ(Take(), (V{"Button.onClick"}));
}

TEST_F(UiPointerTest, ButtonTintsItsImageWhileHeld) {
  Button* b = MakeButton("Button", {640, 360}, {200, 100});
  auto* image = b->GetComponent<Image>();
  Feed(K::Down, {640, 360});
  engine.Step();
  EXPECT_TRUE(b->isPressed());
  EXPECT_EQ(image->tint, b->colors.pressedColor);
  // The pointer still rests on the button after the release, yet the tint returns to normal.
  Feed(K::Up, {640, 360});
  engine.Step();
  EXPECT_EQ(image->tint, b->colors.normalColor);
}

TEST_F(UiPointerTest, HitTestFindsTheTopmostGraphicFirst) {
  // At the shared centre all three overlap. A ends at x 740 and B at 790, so a point at 760 hits B
  // alone, and Aside must not appear in the results.
  Image* a = Box("A", {640, 360}, {200, 200});
  Image* child = Box("AChild", {640, 360}, {100, 100}, &a->transform());
  Image* b = Box("B", {640, 360}, {300, 300});
  Box("Aside", {100, 100}, {50, 50});
  EXPECT_EQ(Names({640, 360}), (V{"B", "AChild", "A"}))
      << "later sibling above, child above parent";
  EXPECT_EQ(Names({760, 360}), (V{"B"})) << "outside A";
  EXPECT_EQ(Names({1000, 700}), V{});

  // Moving B to the front of the sibling list puts it under A together with A's child, not between
  // the two.
  b->transform().SetAsFirstSibling();
  EXPECT_EQ(Names({640, 360}), (V{"AChild", "A", "B"}));

  child->raycastTarget = false;
  EXPECT_EQ(Names({640, 360}), (V{"A", "B"})) << "raycastTarget off: not hit";
  // Each switch is restored before the next is tried, so every check depends on one switch alone.
  child->raycastTarget = true;
  child->SetEnabled(false);
  EXPECT_EQ(Names({640, 360}), (V{"A", "B"})) << "a disabled graphic is not hit";
  child->SetEnabled(true);
  // Only A is deactivated, but its child drops out too, because an object is inactive under an
  // inactive parent.
  a->object().SetActive(false);
  EXPECT_EQ(Names({640, 360}), (V{"B"})) << "nor are graphics on inactive objects";
}

TEST_F(UiPointerTest, CanvasesWithAHigherSortingOrderAreOnTop) {
  Canvas* front = CreateCanvas(scene, "Front");
  Canvas* back = canvas;
  // By tree order alone the other canvas would now be on top, so the first check passes only if
  // sortingOrder outranks the tree.
  front->transform().SetAsFirstSibling();  // first in tree order
  front->sortingOrder = 5;
  Box("BackBox", {640, 360}, {100, 100}, &back->transform());
  Box("FrontBox", {640, 360}, {100, 100}, &front->transform());
  EXPECT_EQ(Names({640, 360}), (V{"FrontBox", "BackBox"}));
  front->sortingOrder = -1;
  EXPECT_EQ(Names({640, 360}), (V{"BackBox", "FrontBox"}));
}

TEST_F(UiPointerTest, GroupsThatDoNotBlockRaycastsLetThePointerThrough) {
  Button* below = MakeButton("Below", {640, 360}, {200, 100});
  Image* pane = Box("Pane", {640, 360}, {600, 400});
  Image* inner = Box("Inner", {640, 360}, {100, 100}, &pane->transform());
  // Neither the pane nor Inner handles presses, yet the tap stops at them: a press goes up the
  // parents of the topmost hit, not down to what lies underneath.
  Tap({640, 360});
  EXPECT_EQ(Take(), V{}) << "the pane covers the button";

  auto* group = pane->object().AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(Names({640, 360}), (V{"Below"})) << "the pane and everything in it are skipped";
  Tap({640, 360});
  EXPECT_EQ(Take(), (V{"Below.onClick"}));

  auto* innerGroup = inner->object().AddComponent<CanvasGroup>();
  // Inner now answers to its own group alone, which blocks raycasts by default, so it is hit again
  // while the pane around it is still skipped.
  innerGroup->ignoreParentGroups = true;
  EXPECT_EQ(Names({640, 360}), (V{"Inner", "Below"})) << "a group that ignores its parents";
  (void)below;
}

TEST_F(UiPointerTest, TheTopmostGraphicTakesThePressEvenWithoutHandlers) {
  Image* background = Box("Background", {640, 360}, {600, 200});
  Handler<Absorber>(background);
  Button* cell = MakeButton("Cell", {500, 360}, {80, 80});
  cell->transform().SetParent(&background->transform());

  // Three points give one press, a drag for each later point and one release. The absorber handles
  // no clicks, so none is logged even though the release is on it.
  Gesture({{800, 360}, {810, 370}, {820, 380}});
  EXPECT_EQ(Take(), (V{"Background.down", "Background.drag", "Background.drag", "Background.up"}))
      << "down, drag and up on the background pick nothing";
  // The cell is a child of the background, but it handles the press itself, so the search for a
  // handler stops there and the parent is not told.
  Tap({500, 360});
  EXPECT_EQ(Take(), (V{"Cell.onClick"})) << "the background gets nothing of a tap on a cell";
}

TEST_F(UiPointerTest, DragGoesToThePressedHandlerEveryFrameWhileHeld) {
  auto* dragged = Handler<Recorder>(Box("Dragged", {300, 300}, {100, 100}));
  auto* other = Handler<Recorder>(Box("Other", {700, 300}, {100, 100}));
  Feed(K::Down, {300, 300});
  engine.Step();
  EXPECT_EQ(Take(), (V{"Dragged.down"}));
  // The first move brings the begin and a drag in the same frame.
  Feed(K::Move, {500, 300});
  engine.Step();
  // A held pointer sends a drag each frame even without moving, which is why {500, 300} is
  // recorded twice.
  engine.Step();  // held still
  Feed(K::Move, {700, 300});
  engine.Step();  // over the other handler now
  EXPECT_EQ(Take(), (V{"Dragged.begin", "Dragged.drag", "Dragged.drag", "Dragged.drag"}));
  EXPECT_EQ(dragged->dragPositions, (std::vector<Vec2>{{500, 300}, {500, 300}, {700, 300}}));
  EXPECT_EQ(ui.pointer().pressPosition, (Vec2{300, 300}));
  Feed(K::Up, {700, 300});
  engine.Step();
  // The release goes to the object that was pressed, not the one under the pointer, and up comes
  // before end.
  EXPECT_EQ(Take(), (V{"Dragged.up", "Dragged.end"})) << "released elsewhere: no click";
  engine.Run(2);
  EXPECT_EQ(Take(), V{});
  // The pointer was over this object while dragging and at the release, but it was never pressed
  // and so gets no drag.
  EXPECT_TRUE(other->dragPositions.empty());
}

TEST_F(UiPointerTest, AQuickTapClicksWithoutDragging) {
  Handler<Recorder>(Box("Target", {300, 300}, {100, 100}));
  Feed(K::Down, {300, 300});
  Feed(K::Up, {300, 300});  // same frame: spread over two frames by the input system
  // Press and release take a frame each, and the third frame would bring out any stray event after
  // them.
  engine.Run(3);
  EXPECT_EQ(Take(), (V{"Target.down", "Target.up", "Target.click"}));
}

TEST_F(UiPointerTest, HandlersDisabledMidPressGetNothingMore) {
  auto* r = Handler<Recorder>(Box("Target", {300, 300}, {100, 100}));
  Feed(K::Down, {300, 300});
  engine.Step();
  // Switched off between press and release: the held frame and the release that follow must not
  // reach it, nor may a click.
  r->SetEnabled(false);
  engine.Step();
  Feed(K::Up, {300, 300});
  engine.Run(2);
  EXPECT_EQ(Take(), (V{"Target.down"}));
}

TEST_F(UiPointerTest, ReportsWhetherThePointerIsOverTheInterface) {
  MakeButton("Button", {640, 360}, {200, 100});
  Feed(K::Move, {640, 360});
  engine.Step();
  EXPECT_TRUE(IsPointerOverUi());
  Feed(K::Move, {10, 10});
  engine.Step();
  EXPECT_FALSE(IsPointerOverUi());
  // The pointer was last seen off the interface, so the press must be judged by its own position
  // and not by the previous frame's.
  Feed(K::Down, {640, 360});
  engine.Step();
  EXPECT_TRUE(ui.pressStartedOnUi());
}

TEST_F(UiPointerTest, WorldSpaceCanvasesAreHitThroughTheMainCamera) {
  SceneObject* camObject = scene.CreateObject("Camera");
  camObject->transform().SetPosition({0, 0, -10});
  // A world-space canvas is hit by a ray from the main camera through the pixel, so without a main
  // camera there would be no ray to test.
  camObject->AddComponent<Camera>()->isMain = true;
  Canvas* world = CreateCanvas(scene, "World", RenderMode::WorldSpace);
  // Sized in world units, not pixels: a small square in front of the camera, crossed by the ray
  // through the middle of the screen but not by the one near its corner.
  world->GetComponent<RectTransform>()->sizeDelta = {2, 2};
  world->object().AddComponent<Image>();
  EXPECT_EQ(Names({640, 360}), (V{"World"}));
  EXPECT_EQ(Names({20, 20}), V{});

  Box("Overlay", {640, 360}, {10, 10});
  EXPECT_EQ(Names({640, 360}), (V{"Overlay", "World"})) << "overlay canvases are on top";
}

// A press that begins on a shield (or a child of one) clicks the interface but the game reads
// no pointer from its press to its release; any other press the game reads as before.
TEST_F(UiPointerTest, APressBegunOnAGameInputShieldIsKeptFromTheGame) {
  // The shield covers x 440 to 840 and y 210 to 510; the button inside spans only 590 to 690 by
  // 330 to 390, so {500, 250} hits the shield and not the button.
  Image* panel = Box("Panel", {640, 360}, {400, 300});
  panel->object().AddComponent<GameInputShield>();
  MakeButton("Inside", {640, 360}, {100, 60})->transform().SetParent(&panel->transform(), true);
  MakeButton("Outside", {100, 100}, {100, 60});
  engine.Step();
  struct Case {
    const char* name;
    Vec2 at;
    bool gameSees;
  };
  const Case cases[] = {
      {"a button inside the shield", {640, 360}, false},
      {"the shield itself", {500, 250}, false},
      {"a button elsewhere", {100, 100}, true},
      {"no interface at all", {1000, 650}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Move and press are queued together, so the shield has to be recognized in the very frame the
    // press begins.
    Feed(K::Move, c.at);
    Feed(K::Down, c.at);
    engine.Step();
    EXPECT_EQ(InputSystem::Of(engine).withheld(), !c.gameSees);
    EXPECT_EQ(Input::GetMouseButtonDown(0), c.gameSees);
    // The game can read a mouse press as a touch as well, so the shield has to withhold both views
    // of it.
    EXPECT_EQ(Input::touchCount(), c.gameSees ? 1 : 0);
    EXPECT_TRUE(InputSystem::Of(engine).pointerHeld()) << "the interface still reads the press";
    engine.Step();
    EXPECT_EQ(Input::GetMouseButton(0), c.gameSees);
    Feed(K::Up, c.at);
    engine.Step();
    EXPECT_EQ(Input::GetMouseButtonUp(0), c.gameSees);
    // The press stays withheld through the frame of its release, or the game would see a button go
    // up that it never saw go down; one more frame clears it.
    engine.Step();
    EXPECT_FALSE(InputSystem::Of(engine).withheld()) << "the next press starts afresh";
  }
  // The button inside the shield clicked all the same.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Inside.onClick"), 1);
  // The log is never taken during the loop, so these counts cover all four presses: one click for
  // each button, and none from the other two places.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Outside.onClick"), 1);
  // Switched off, a shield keeps nothing.
  panel->object().GetComponent<GameInputShield>()->SetEnabled(false);
  // The panel and its button are still under the pointer here, so interface graphics alone do not
  // keep a press from the game; only an enabled shield does.
  Feed(K::Down, {640, 360});
  engine.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

}  // namespace
}  // namespace tf
