// The pointer state game code reads each frame, from raw mouse and touch events.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/loop/Engine.h"

namespace tf {
namespace {

using K = PointerEvent::Kind;
using S = PointerEvent::Source;

// `Input` reads the running engine's input system; the tests sample it themselves.
class InputSystemTest : public ::testing::Test {
 protected:
  // Mouse events carry pointer id 0, the same id a first finger may have, so the source is what
  // tells the two apart. The tests call BeginFrame after feeding and read Input afterwards, since
  // that call turns the fed events into the state of a frame.
  void Mouse(K kind, float x, float y) { in.Feed({kind, S::Mouse, 0, {x, y}}); }
  void Finger(K kind, int id, float x, float y) { in.Feed({kind, S::Touch, id, {x, y}}); }
  Engine engine;
  // Bound from the engine above it, so the two members have to stay in this order.
  InputSystem& in = InputSystem::Of(engine);
};

TEST_F(InputSystemTest, MouseIsThePrimaryPointerAndTouchZero) {
  Mouse(K::Move, 10, 20);
  in.BeginFrame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), Vec3(10, 20, 0));

  Mouse(K::Down, 10, 20);
  in.BeginFrame();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

  in.BeginFrame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  // The touch delta runs from the last position (10, 20) to (60, 0), which gives (50, -20). The
  // mouse axes report a tenth of that, 5 and -2, while the "Horizontal" axis stays at zero because
  // pointer motion does not feed it.
  Mouse(K::Move, 60, 0);
  in.BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(50, -20));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);

  // The release frame still lists the touch, with phase Ended, so game code can see it finish. The
  // frame after that drops both the touch and the button-up flag.
  Mouse(K::Up, 60, 0);
  in.BeginFrame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  in.BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputSystemTest, AFastTapIsSpreadOverTwoFrames) {
  for (S source : {S::Mouse, S::Touch}) {
    // A new engine for each source keeps presses left over from the first pass out of the second.
    // It also becomes the current one on being made, so the static Input calls below read it and
    // not the fixture's engine. The inner `in` hides the fixture's member for the same reason.
    Engine fresh;
    InputSystem& in = InputSystem::Of(fresh);
    in.Feed({K::Down, source, 0, {5, 5}});
    in.Feed({K::Up, source, 0, {5, 5}});
    // Three button changes are waiting before the first frame, and each BeginFrame lets one
    // through: down at (5, 5), then up, then down at (7, 7). If they were merged, the first press
    // would be lost or would show as pressed and released at once.
    in.Feed({K::Down, source, 0, {7, 7}});
    in.BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    in.BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    in.BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the second press, a frame later still";
    EXPECT_EQ(Input::mousePosition(), Vec3(7, 7, 0));
  }
}

// The defect this guards against: one real touch used to turn the mouse off for good.
TEST_F(InputSystemTest, AMouseClickAfterATouchIsAPressListedAsTouchZero) {
  Finger(K::Down, 0, 300, 300);
  Finger(K::Up, 0, 300, 300);
  // Two frames are needed to use up the tap: the first shows the press, the second the release.
  // The mouse events that follow then meet a pointer nobody holds.
  in.BeginFrame();
  in.BeginFrame();
  Mouse(K::Move, 40, 50);
  Mouse(K::Down, 40, 50);
  in.BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec3(40, 50, 0));
  // A count of one means that the ended finger has left the list and the click has taken its
  // place, with finger id 0.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Mouse(K::Up, 40, 50);
  in.BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputSystemTest, WhicheverMovedLastPlacesThePointerAndOnlyTheMouseHovers) {
  EXPECT_FALSE(in.pointerHovers()) << "nothing has pointed anywhere yet";
  Mouse(K::Move, 10, 10);
  in.BeginFrame();
  EXPECT_TRUE(in.pointerHovers());
  Finger(K::Down, 0, 50, 60);
  Finger(K::Up, 0, 50, 60);
  in.BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec3(50, 60, 0));
  in.BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // Hovering is already off in the frame that reports the release, not one frame later.
  EXPECT_FALSE(in.pointerHovers()) << "a lifted finger hovers nothing";
  Mouse(K::Move, 20, 30);
  in.BeginFrame();
  EXPECT_TRUE(in.pointerHovers());
  EXPECT_EQ(Input::mousePosition(), Vec3(20, 30, 0));
  // The delta is measured from where the pointer last was, the finger's x of 50, and not from the
  // mouse's own last x of 10: (20 - 50) / 10 = -3. Measured from the mouse it would be +1.
  EXPECT_EQ(Input::GetAxis("Mouse X"), -3.0f);
}

TEST_F(InputSystemTest, WhileAFingerHoldsThePointerTheMouseNeitherPressesNorMovesIt) {
  // The finger has id 3 to show that holding the pointer depends on being down first, not on
  // having id 0.
  Finger(K::Down, 3, 100, 100);
  Mouse(K::Move, 5, 5);
  Mouse(K::Down, 5, 5);
  in.BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec3(100, 100, 0));
  ASSERT_EQ(Input::touchCount(), 1) << "a mouse press while a finger is down is no touch";
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  // The mouse button that goes up here was never accepted as a press, so its release must not end
  // the finger's hold.
  Mouse(K::Up, 5, 5);
  in.BeginFrame();
  EXPECT_TRUE(Input::GetMouseButton(0)) << "only the finger releases the pointer";
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  Finger(K::Up, 3, 100, 100);
  in.BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputSystemTest, AFingerDownWhileTheMouseHoldsThePointerEndsTheMousesTouch) {
  Mouse(K::Down, 10, 10);
  in.BeginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  // Down and Move arrive in the same frame. The touch still reports Began, so the start is not
  // hidden by the motion, but its position is already the later one, (95, 90).
  Finger(K::Down, 0, 90, 90);
  Finger(K::Move, 0, 95, 90);
  in.BeginFrame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "no second press";
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vec3(10, 10, 0)) << "the mouse keeps the pointer";
  ASSERT_EQ(Input::touchCount(), 2);
  // For this one frame both touches are listed: the mouse's at index 0 as Canceled, and the finger
  // after it. Once the cancelled one is gone the finger moves down to index 0, so an index does
  // not identify a touch between frames.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(1).position, Vec2(95, 90));
  in.BeginFrame();
  ASSERT_EQ(Input::touchCount(), 1) << "only the real finger is left";
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Mouse(K::Up, 10, 10);
  in.BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputSystemTest, AHandOverInOneFrameIsAReleaseThenAPressNextFrame) {
  struct Case {
    const char* name;
    S first, second;
  };
  for (const Case& c : {Case{"mouse then finger", S::Mouse, S::Touch},
                        Case{"finger then mouse", S::Touch, S::Mouse}}) {
    SCOPED_TRACE(c.name);
    Engine fresh;
    InputSystem& in = InputSystem::Of(fresh);
    in.Feed({K::Down, c.first, 0, {1, 1}});
    in.BeginFrame();
    // The release and the other source's press are fed before the same frame. The press has to
    // wait for the next one, otherwise the button would look held throughout and the change of
    // hands would go unseen. Both orders are tried.
    in.Feed({K::Up, c.first, 0, {1, 1}});
    in.Feed({K::Down, c.second, 0, {8, 8}});
    in.BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    in.BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vec3(8, 8, 0));
  }
}

TEST_F(InputSystemTest, FeedersCanLeaveDuringTheWalkAndOutliveTheirInput) {
  int asked = 0;
  InputFeederConnection once;
  // The callback disconnects its own connection while it is being called, so the walk over the
  // feeders must survive losing the entry it is on.
  once = in.AddFeeder([&](InputSystem&) {
    ++asked;
    once.Disconnect();
  });
  InputFeederConnection late;
  // The check on `late` keeps this feeder from adding a new one each frame. Frame one counts 1
  // from `once`, and a count of 11 there would mean the new feeder had been asked too early. Frame
  // two adds 10 from `late` and nothing from `once`, giving 11, not 12.
  InputFeederConnection adder = in.AddFeeder([&](InputSystem& self) {
    if (!late.connected()) late = self.AddFeeder([&](InputSystem&) { asked += 10; });
  });
  in.BeginFrame();
  EXPECT_EQ(asked, 1) << "a feeder added during the walk is first asked next frame";
  in.BeginFrame();
  EXPECT_EQ(asked, 11);
  InputFeederConnection orphan;
  {
    Engine shortLived;
    orphan = InputSystem::Of(shortLived).AddFeeder([](InputSystem&) {});
    EXPECT_TRUE(orphan.connected());
  }
  EXPECT_FALSE(orphan.connected());
  orphan.Disconnect();  // its input is gone: nothing to do, nothing touched
}

TEST_F(InputSystemTest, FirstFingerIsThePrimaryPointer) {
  Finger(K::Down, 1, 10, 10);
  Finger(K::Down, 2, 200, 200);
  in.BeginFrame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::mousePosition(), Vec3(10, 10, 0));
  Finger(K::Move, 2, 210, 210);
  Finger(K::Up, 2, 210, 210);
  in.BeginFrame();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  // Cancel ends the press just as Up does for the button, so button-up is reported, but the touch
  // keeps the separate phase Canceled.
  Finger(K::Cancel, 1, 12, 10);
  in.BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  in.BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace tf
