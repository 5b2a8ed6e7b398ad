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
  void Mouse(K kind, float x, float y) { in.Feed({kind, S::Mouse, 0, {x, y}}); }
  void Finger(K kind, int id, float x, float y) { in.Feed({kind, S::Touch, id, {x, y}}); }
  Engine engine;
  InputSystem& in = engine.input();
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

  Mouse(K::Move, 60, 0);
  in.BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(50, -20));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);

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
    Engine fresh;
    InputSystem& in = fresh.input();
    in.Feed({K::Down, source, 0, {5, 5}});
    in.Feed({K::Up, source, 0, {5, 5}});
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

TEST_F(InputSystemTest, ATouchDeviceDeliversEachPressOnce) {
  Finger(K::Down, 3, 100, 100);
  Mouse(K::Down, 100, 100);  // the platform's mouse emulation of the same finger
  in.BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  Mouse(K::Up, 100, 100);
  in.BeginFrame();
  EXPECT_TRUE(Input::GetMouseButton(0)) << "only the finger releases the pointer";
  Finger(K::Up, 3, 100, 100);
  in.BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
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
  Finger(K::Cancel, 1, 12, 10);
  in.BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  in.BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace tf
