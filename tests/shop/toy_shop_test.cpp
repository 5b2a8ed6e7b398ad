// The toy shop as the player and the designer see it: the shelf registry the editing tool
// builds, a painted toy put on its shelf, the money and income it brings, and the tap that
// ends the shop stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvents.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "paint/PaintablePart.h"
#include "shop/IncomeDisplay.h"
#include "shop/ToyShop.h"
#include "ui/GUIManager.h"
#include "ui/PanelMoney.h"

namespace tf {
namespace {

// With a fixed frame delta each Step advances time by the same amount, so a test can work out the
// frame of a tick. The deltas used here (0.25, 0.5, 1.5) are exact in binary, so their sums reach
// 1 s without rounding.
EngineConfig Delta(double d) {
  EngineConfig c;
  c.fixedFrameDelta = d;
  return c;
}

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A quaternion and its negative stand for the same rotation, so the dot product is compared by
// absolute value: 1 and -1 both pass.
void ExpectSameRotation(Quat a, Quat b) {
  EXPECT_NEAR(std::abs(Dot(a, b)), 1.0f, 1e-4f);
}

const Vec3 kLabelPos{0.0f, 1.5f, 0.25f};
const Quat kLabelRot = Euler(0.0f, 90.0f, 0.0f);

// A shop scene: the switchboard with the money panel, the label template, shelves, and the
// shop itself, disabled until the first toy is placed (as in the game's scene).
struct ShopScene {
  // Wires the pieces by hand: the counter text goes to the money panel, the panel to the
  // switchboard, and the label template to the shop. The engine is held by reference and must
  // outlive this struct.
  explicit ShopScene(Engine& e) : engine(e), scene(e.scene()) {
    SceneObject* gui = scene.CreateObject("GUI");
    SceneObject* panel = scene.CreateObject("PanelMoney", &gui->transform());
    moneyText = scene.CreateObject("Counter", &panel->transform())->AddComponent<Text>();
    money = panel->AddComponent<PanelMoney>();
    money->moneyText = moneyText;
    gui->AddComponent<GUIManager>()->panelMoney = money;

    SceneObject* label = scene.CreateObject("IncomeLabel", &scene.templateRoot());
    label->transform().SetLocalPosition(kLabelPos);
    label->transform().SetLocalRotation(kLabelRot);
    label->AddComponent<WorldText>();
    label->AddComponent<IncomeDisplay>()->yOffset = 0.5f;

    shop = scene.CreateObject("Shop")->AddComponent<ToyShop>();
    shop->SetEnabled(false);
    shop->idPrefab.root = label;
  }

  Transform* Shelf(const std::string& name, Vec3 at) {
    SceneObject* o = scene.CreateObject(name);
    o->transform().SetPosition(at);
    return &o->transform();
  }

  // A painted toy as the painting stage leaves it: an instance of its template, with a
  // paintable part and an inactive part, both with colliders.
  SceneObject* Toy(const std::string& templateName, Vec3 at = {0.0f, 0.0f, 0.0f}) {
    // Each call makes its own template and instantiates it, so two toys of the same name share
    // nothing. The copy is named after the template with "(Clone)" added, and the shop has to drop
    // that suffix to find the shelf.
    SceneObject* t = scene.CreateObject(templateName, &scene.templateRoot());
    t->AddComponent<BoxCollider>();
    SceneObject* arm = scene.CreateObject("Arm", &t->transform());
    arm->AddComponent<BoxCollider>();
    arm->AddComponent<PaintablePart>();
    SceneObject* hidden = scene.CreateObject("Hidden", &t->transform());
    hidden->AddComponent<BoxCollider>();
    hidden->SetActive(false);
    SceneObject* toy = scene.Instantiate(*t);
    toy->transform().SetPosition(at);
    return toy;
  }

  // What the level flow does: place the toy, then switch the shop on.
  void Place(SceneObject* toy, int moneyAdd, int income) {
    // AddModel comes before the shop is enabled, so for the first toy it has to work on a shop
    // that is still switched off. Reversing the two would no longer match the order the level
    // uses.
    shop->AddModel(toy, moneyAdd, income);
    shop->SetEnabled(true);
  }

  Engine& engine;
  Scene& scene;
  Text* moneyText = nullptr;
  PanelMoney* money = nullptr;
  ToyShop* shop = nullptr;
};

// The switchboard and the money panel are reached through static `self` pointers that outlive a
// test's engine. They are cleared on both sides of each test so that none starts with, or leaves
// behind, a pointer into another scene.
class ToyShopTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    GUIManager::self.Reset();
    PanelMoney::self.Reset();
  }
};

TEST_F(ToyShopTest, ValidationBuildsOneEntryPerShelfObjectAndClearsTheFlag) {
  Scene scene(false);  // the editing tool's scene: no play hooks
  ToyShop* shop = scene.CreateObject("Shop")->AddComponent<ToyShop>();
  // The names cover the cases of the prefix cut: "ShelfRobot" gives "Robot", "BoardBoat" loses
  // "Board" and gives "Boat", and "Shel", shorter than five characters, gives an empty key.
  const char* names[] = {"ShelfRobot", "ShelfCar", "BoardBoat", "Shel"};
  for (const char* n : names)
    shop->shelfObjects.push_back(scene.CreateObject(n));
  shop->defaultOffset = {0.0f, 0.3f, -0.1f};

  shop->OnValidate();
  EXPECT_TRUE(shop->shelfData.empty()) << "nothing happens until refresh is set";

  // The flag works like a push button in the editing tool: set it, validate, and it is off again,
  // so later validations leave the list alone until it is set anew.
  shop->refresh = true;
  shop->OnValidate();
  EXPECT_FALSE(shop->refresh);
  // The first five characters go whether or not they spell "Shelf".
  const char* keys[] = {"Robot", "Car", "Boat", ""};
  ASSERT_EQ(shop->shelfData.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const ToyShop::ShelfData& e = shop->shelfData[i];
    EXPECT_EQ(e.name, keys[i]);
    EXPECT_EQ(e.shelf.get(), &shop->shelfObjects[i]->transform());
    EXPECT_EQ(e.offset, shop->defaultOffset);
    // All four components are zero, which is not the identity rotation (that has w = 1). The next
    // test writes a real rotation into the entry before it places a toy.
    EXPECT_EQ(e.look, MakeQuat(0.0f, 0.0f, 0.0f, 0.0f));
  }

  shop->shelfObjects.resize(1);  // a shelf taken away: the array follows
  shop->refresh = true;
  shop->OnValidate();
  ASSERT_EQ(shop->shelfData.size(), 1u);
  EXPECT_EQ(shop->shelfData[0].name, "Robot");
}

TEST_F(ToyShopTest, AToyGoesOnTheShelfNamedAfterItsTemplate) {
  Engine engine;
  ShopScene s(engine);
  Transform* robotShelf = s.Shelf("ShelfRobot", {4.0f, 1.0f, 2.0f});
  s.Shelf("ShelfCar", {-4.0f, 1.0f, 2.0f});
  s.shop->shelfObjects = {&robotShelf->object(), s.scene.Find("ShelfCar")};
  s.shop->defaultOffset = {0.0f, 0.5f, 0.0f};
  s.shop->refresh = true;
  s.shop->OnValidate();
  const Quat look = Euler(0.0f, 180.0f, 0.0f);
  // Set after OnValidate, since the rebuild fills the entries with a zero look.
  s.shop->shelfData[0].look = look;
  engine.Step();

  // Starts far from both shelves, so the final position can come from the placing alone.
  SceneObject* robot = s.Toy("Robot", {9.0f, 9.0f, 9.0f});
  ASSERT_EQ(robot->name(), "Robot(Clone)");
  SceneObject* arm =
      robot->transform().Find("Arm") ? &robot->transform().Find("Arm")->object() : nullptr;
  SceneObject* hidden = &robot->transform().Find("Hidden")->object();
  ASSERT_NE(arm, nullptr);
  LogCapture log;
  s.Place(robot, 10, 3);

  // The shelf at (4, 1, 2) plus the offset (0, 0.5, 0).
  ExpectNear(robot->transform().position(), Vec3{4.0f, 1.5f, 2.0f});
  ExpectSameRotation(robot->transform().rotation(), look);
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
  EXPECT_EQ(s.shop->totalMoney, 10);
  EXPECT_EQ(s.shop->totalIncome, 3);
  EXPECT_EQ(s.moneyText->text, "$ 10.0");

  // The label hangs on the toy, with the template's world pose as its local pose.
  ASSERT_EQ(s.shop->incomeRef.size(), 1u);
  IncomeDisplay* label = s.shop->incomeRef[0].display.get();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(s.shop->incomeRef[0].income, 3);
  EXPECT_EQ(label->transform().parent(), &robot->transform());
  ExpectNear(label->transform().localPosition(), kLabelPos);
  ExpectSameRotation(label->transform().localRotation(), kLabelRot);

  // Colliders and paint components of active parts go at the end of the frame.
  EXPECT_NE(robot->GetComponent<BoxCollider>(), nullptr);
  EXPECT_NE(arm->GetComponent<PaintablePart>(), nullptr);
  engine.Step();
  EXPECT_EQ(robot->GetComponent<BoxCollider>(), nullptr);
  EXPECT_EQ(arm->GetComponent<BoxCollider>(), nullptr);
  EXPECT_EQ(arm->GetComponent<PaintablePart>(), nullptr);
  EXPECT_NE(hidden->GetComponent<BoxCollider>(), nullptr) << "inactive parts are skipped";
  // The toy takes the shelf's position without becoming its child, so moving the shelf later would
  // not carry the toy along.
  EXPECT_EQ(robot->transform().parent(), nullptr);
}

TEST_F(ToyShopTest, ShelfRegistryIsBuiltOnceOnFirstUse) {
  Engine engine;
  ShopScene s(engine);
  Transform* a = s.Shelf("A", {1.0f, 0.0f, 0.0f});
  Transform* b = s.Shelf("B", {2.0f, 0.0f, 0.0f});
  // The list is written directly, without OnValidate, so the names are already keys and lose no
  // prefix. The fields are name, shelf, offset and look.
  s.shop->shelfData = {{"Robot", a, {}, kQuatIdentity}};
  engine.Step();
  s.Place(s.Toy("Robot"), 0, 0);
  EXPECT_EQ(s.shop->shelfReg.size(), 1u);

  // Later changes to the shelf list do not reach the registry.
  s.shop->shelfData = {{"Robot", b, {}, kQuatIdentity}, {"Car", b, {}, kQuatIdentity}};
  SceneObject* second = s.Toy("Robot");
  SceneObject* car = s.Toy("Car", {7.0f, 7.0f, 7.0f});
  LogCapture log;
  s.shop->AddModel(second, 0, 0);
  s.shop->AddModel(car, 0, 0);
  // The list now says shelf B for "Robot", but the registry from the first placing still says A.
  ExpectNear(second->transform().position(), a->position());
  ExpectNear(car->transform().position(), Vec3{7.0f, 7.0f, 7.0f});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Name Car(Clone) not found"));
}

TEST_F(ToyShopTest, KeysAreExactAndADuplicateKeepsTheFirstShelf) {
  Engine engine;
  ShopScene s(engine);
  Transform* first = s.Shelf("First", {1.0f, 0.0f, 0.0f});
  Transform* second = s.Shelf("Second", {2.0f, 0.0f, 0.0f});
  s.shop->shelfData = {{"Robot", first, {}, kQuatIdentity},
                       {"Robot", second, {}, kQuatIdentity},
                       {"Car", second, {}, kQuatIdentity}};
  engine.Step();
  // The capture starts before the first placing because the duplicate is reported while the
  // registry is built. Two toys are placed, yet the message is counted once, since the registry is
  // not built again.
  LogCapture log;
  SceneObject* robot = s.Toy("Robot");
  SceneObject* lower = s.Toy("robot", {5.0f, 5.0f, 5.0f});
  s.Place(robot, 0, 0);
  s.Place(lower, 0, 0);
  ExpectNear(robot->transform().position(), first->position());
  EXPECT_EQ(log.Count("Shelf Robot listed twice; the first entry is kept"), 1u);
  ExpectNear(lower->transform().position(), Vec3{5.0f, 5.0f, 5.0f});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Name robot(Clone) not found"));
}

TEST_F(ToyShopTest, AToyNameTooShortForTheSuffixIsItsOwnKey) {
  Engine engine;
  ShopScene s(engine);
  Transform* shelf = s.Shelf("ShelfCar", {3.0f, 0.0f, 0.0f});
  s.shop->shelfData = {{"Car", shelf, {0.0f, 1.0f, 0.0f}, kQuatIdentity}};
  engine.Step();
  // "Car" has three characters, fewer than the seven of "(Clone)", so there is no suffix to cut
  // and the whole name is the key. The toy lands on the shelf at (3, 0, 0) plus the offset (0, 1,
  // 0).
  SceneObject* car = s.scene.CreateObject("Car");  // made by hand, not from a template
  LogCapture log;
  s.Place(car, 4, 1);
  ExpectNear(car->transform().position(), Vec3{3.0f, 1.0f, 0.0f});
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(ToyShopTest, AnUnknownShelfLogsTheToyButStillPaysForIt) {
  Engine engine;
  ShopScene s(engine);
  s.shop->shelfData = {{"Robot", s.Shelf("ShelfRobot", {1.0f, 0.0f, 0.0f}), {}, kQuatIdentity}};
  engine.Step();
  SceneObject* plane = s.Toy("Plane", {2.0f, 3.0f, 4.0f});
  const Quat before = plane->transform().rotation();
  LogCapture log;
  s.Place(plane, 25, 2);
  // The whole list is compared, so a second error would fail the test too. The message carries the
  // toy's full name with its suffix, not the key that was looked up.
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Name Plane(Clone) not found"});
  ExpectNear(plane->transform().position(), Vec3{2.0f, 3.0f, 4.0f});
  ExpectSameRotation(plane->transform().rotation(), before);
  EXPECT_EQ(s.moneyText->text, "$ 25.0") << "the money comes at once";
  ASSERT_EQ(s.shop->incomeRef.size(), 1u);
  EXPECT_EQ(s.shop->incomeRef[0].display->transform().parent(), &plane->transform());

  bool finished = false;
  s.shop->onFinished.AddListener([&] { finished = true; });
  // 70 frames of 1/60 s make about 1.17 s, enough for one tick and too short for two: 25 + 2 = 27.
  // It also puts the press below past the first second, so the opening wait is not what keeps the
  // stage going.
  engine.Run(70);  // over a second: one tick
  EXPECT_EQ(s.shop->totalMoney, 27) << "the income from the next tick";
  InputSystem::Of(engine).Feed({PointerEvent::Kind::Down, PointerEvent::Source::Mouse, 0, {5, 5}});
  engine.Run(3);
  EXPECT_FALSE(finished) << "the stage never ends for a toy that found no shelf";
}

// The clock must exceed 1 s, not just reach it. At 0.5 s a frame it stands at 1.0 after frame 2
// and ticks at 1.5 on frame 3; at 0.25 s it ticks at 1.25 on frame 5.
TEST_F(ToyShopTest, IncomeTicksStrictlyAfterMoreThanOneSecond) {
  struct Case {
    double delta;
    int frames;
    std::vector<int> tickFrames;  // 1-based frames after placing on which money grows
  };
  const Case cases[] = {
      {0.25, 11, {5, 10}},  // exactly 1 s on frame 4 does not tick yet
      {0.5, 9, {3, 6, 9}},
      {1.5, 3, {1, 2, 3}},  // one tick per long frame, never two
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "delta " << c.delta);
    // Each case builds a fresh engine and GUI, while SetUp runs once for the whole test, so the
    // static pointers are cleared here again.
    Reset();
    Engine engine(Delta(c.delta));
    ShopScene s(engine);
    s.shop->shelfData = {{"Robot", s.Shelf("ShelfRobot", {}), {}, kQuatIdentity}};
    s.Place(s.Toy("Robot"), 100, 7);
    std::vector<int> ticks;
    for (int f = 1; f <= c.frames; ++f) {
      const int was = s.shop->totalMoney;
      engine.Step();
      if (s.shop->totalMoney != was) {
        ticks.push_back(f);
        EXPECT_EQ(s.shop->totalMoney - was, 7);
        // The excess over one second is dropped, not carried over. That is why the 0.25 s case
        // ticks on frames 5 and 10: with the spare 0.25 s kept, the second tick would come on
        // frame 9.
        EXPECT_EQ(s.shop->time, 0.0f) << "time restarts from 0";
        EXPECT_EQ(s.moneyText->text, "$ " + std::to_string(s.shop->totalMoney) + ".0");
      }
    }
    EXPECT_EQ(ticks, c.tickFrames);
  }
}

TEST_F(ToyShopTest, EveryTickPaysTheSumOfIncomesAndEachLabelShowsItsOwn) {
  Engine engine(Delta(0.5));
  ShopScene s(engine);
  s.shop->shelfData = {{"Robot", s.Shelf("ShelfRobot", {}), {}, kQuatIdentity},
                       {"Car", s.Shelf("ShelfCar", {2.0f, 0.0f, 0.0f}), {}, kQuatIdentity}};
  // Both toys are placed before any frame runs, so they share the first tick. Money adds up to 10
  // + 20 and income to 3 + 5.
  s.Place(s.Toy("Robot"), 10, 3);
  s.Place(s.Toy("Car"), 20, 5);
  EXPECT_EQ(s.shop->totalMoney, 30);
  EXPECT_EQ(s.shop->totalIncome, 8);
  ASSERT_EQ(s.shop->incomeRef.size(), 2u);
  WorldText* robotText = s.shop->incomeRef[0].display->text.get();
  WorldText* carText = s.shop->incomeRef[1].display->text.get();
  engine.Run(3);
  EXPECT_EQ(s.shop->totalMoney, 38);
  EXPECT_EQ(robotText->text, "+3");
  EXPECT_EQ(carText->text, "+5");
  // The label takes its first animation step inside SetValue, so it has begun to fade in the very
  // frame of the tick.
  EXPECT_LT(robotText->color.a, 1.0f) << "the label is floating up";
  engine.Run(3);
  EXPECT_EQ(s.shop->totalMoney, 46);
  EXPECT_EQ(s.moneyText->text, "$ 46.0");
}

TEST_F(ToyShopTest, IncomeKeepsCountingWhileTheMoneyPanelIsHidden) {
  Engine engine(Delta(0.5));
  ShopScene s(engine);
  s.shop->shelfData = {{"Robot", s.Shelf("ShelfRobot", {}), {}, kQuatIdentity}};
  s.Place(s.Toy("Robot"), 0, -4);  // a toy that costs upkeep
  // Hidden after placing, so the panel was already in use. Six frames of 0.5 s hold two ticks of
  // -4, and the counter's text must follow the total to -8 although nobody sees it.
  GUIManager::EnableMoney(false);
  engine.Run(6);
  EXPECT_EQ(s.shop->totalMoney, -8);
  EXPECT_EQ(s.moneyText->text, "$ -8.0");
}

TEST_F(ToyShopTest, OnlyAPressOneSecondAfterPlacingEndsTheShop) {
  Engine engine;  // 1/60 s frames
  AttachInput(engine);
  ShopScene s(engine);
  s.shop->shelfData = {{"Robot", s.Shelf("ShelfRobot", {}), {}, kQuatIdentity}};
  engine.Step();
  int finished = 0;
  // Starts as true so that the check at the end passes only if the listener ran and found the
  // panel hidden. Reading the panel after the step instead would not tell which of the two came
  // first.
  bool panelShownWhenFinished = true;
  s.shop->onFinished.AddListener([&] {
    ++finished;
    panelShownWhenFinished = s.money->object().activeSelf();
  });
  auto press = [&](PointerEvent::Kind kind) {
    InputSystem::Of(engine).Feed({kind, PointerEvent::Source::Mouse, 0, {100, 200}});
  };
  s.Place(s.Toy("Robot"), 0, 0);

  engine.Run(30);  // half a second
  press(PointerEvent::Kind::Down);
  engine.Step();
  // Confirms that the press reached the input state; otherwise the zero count below would hold for
  // a press that never arrived.
  ASSERT_TRUE(Input::GetMouseButtonDown(0));
  press(PointerEvent::Kind::Up);
  // 30 + 1 + 40 frames make about 1.18 s since placing. The early press must not be remembered and
  // take effect once the wait is over.
  engine.Run(40);  // past the second, the pointer up
  EXPECT_EQ(finished, 0) << "a press in the first second is ignored";
  EXPECT_TRUE(s.money->object().activeSelf());

  press(PointerEvent::Kind::Down);
  engine.Step();
  EXPECT_EQ(finished, 1) << "the first press after the second ends the shop in its frame";
  EXPECT_FALSE(panelShownWhenFinished) << "the money panel is hidden first";
  press(PointerEvent::Kind::Up);
  engine.Run(5);
  // A further press after the end must not raise onFinished again, so a listener may rely on one
  // call per shop stage.
  press(PointerEvent::Kind::Down);
  engine.Run(5);
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace tf
