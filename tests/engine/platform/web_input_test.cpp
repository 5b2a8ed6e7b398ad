// The browser's touch and mouse events as the engine's pointer events: drawing-buffer pixels
// from the bottom-left at any device pixel ratio, and one pointer stream without the mouse
// events the browser makes up after a touch.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/platform/WebInput.h"
#include "support/ExpectPointerEvent.h"

namespace tf {
namespace {

using K = PointerEvent::Kind;
using S = PointerEvent::Source;
using TK = WebInputTranslator::TouchKind;
using MK = WebInputTranslator::MouseKind;

// Browser-style touch and mouse events go through WebInputTranslator, and the tests check the
// engine pointer events that result. The fixture's Touch and Mouse return what one call produced,
// while the translator remembers the viewport, what is down and when touches happened. Times are
// passed in by the tests, so no real clock is involved and emulated mouse events can be placed
// exactly inside or outside the window after a touch. Calls therefore have to come in time order,
// with real mouse input placed before a touch or well after it.
class WebInputTest : public ::testing::Test {
 protected:
  std::vector<PointerEvent> Touch(TK kind, long id, double x, double y, double time) {
    std::vector<PointerEvent> out;
    translator.Touch(kind, id, x, y, time, out);
    return out;
  }
  // The button comes last here so that it can default to left; the translator itself takes it
  // before the position.
  std::vector<PointerEvent> Mouse(MK kind, double x, double y, double time, int button = 0) {
    std::vector<PointerEvent> out;
    translator.Mouse(kind, button, x, y, time, out);
    return out;
  }
  WebInputTranslator translator;
};

TEST_F(WebInputTest, CssPixelsBecomeBufferPixelsFromTheBottomLeft) {
  struct Case {
    double cssW, cssH;
    int bufW, bufH;
    double x, y;
    Vec2 expected;
  };
  // Scaling comes before the flip. At ratio 2, (100, 200) gives x 200 and y 1599 - 400 = 1199. At
  // ratio 2.625, (40, 80) gives x 105 and y 2099 - 210 = 1889.
  const Case cases[] = {
      {400, 800, 400, 800, 0, 0, {0, 799}},          // top-left
      {400, 800, 400, 800, 399, 799, {399, 0}},      // bottom-right
      {400, 800, 800, 1600, 100, 200, {200, 1199}},  // device pixel ratio 2
      {400, 800, 1050, 2100, 40, 80, {105, 1889}},   // ratio 2.625, as on many phones
      {800, 400, 1600, 800, 400, 200, {800, 399}},   // turned to landscape
  };
  for (const Case& c : cases) {
    translator.SetViewport(c.cssW, c.cssH, c.bufW, c.bufH);
    const Vec2 p = translator.CssToPixels(c.x, c.y);
    EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.cssW << "x" << c.cssH << " at " << c.x;
    EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.cssW << "x" << c.cssH << " at " << c.y;
    // The way back must undo both the scale and the flip. The tolerance allows for rounding in
    // Vec2's floats.
    const Vec2 back = translator.PixelsToCss(p);
    EXPECT_NEAR(back.x, c.x, 1e-3);
    EXPECT_NEAR(back.y, c.y, 1e-3);
  }
}

TEST_F(WebInputTest, TouchesAndMouseReportTheSamePixels) {
  translator.SetViewport(200, 100, 400, 200);
  ExpectEvent(Touch(TK::Start, 12345, 50, 25, 0), K::Down, S::Touch, 0, {100, 149});
  ExpectEvent(Touch(TK::Move, 12345, 60, 25, 10), K::Move, S::Touch, 0, {120, 149});
  ExpectEvent(Touch(TK::End, 12345, 60, 25, 20), K::Up, S::Touch, 0, {120, 149});
  // This press comes 4980 after the touch ended, so it counts as the real mouse. An earlier time
  // could fall inside the emulation window and be dropped.
  ExpectEvent(Mouse(MK::Down, 50, 25, 5000), K::Down, S::Mouse, 0, {100, 149});
}

TEST_F(WebInputTest, MouseEventsTheBrowserMakesFromATouchAreDropped) {
  // A tap: the touch events, then the browser's emulated mousemove / mousedown / mouseup.
  EXPECT_EQ(Touch(TK::Start, 7, 10, 10, 1000).size(), 1u);
  EXPECT_TRUE(Mouse(MK::Down, 10, 10, 1001).empty());  // while the finger is down
  EXPECT_EQ(Touch(TK::End, 7, 10, 10, 1080).size(), 1u);
  EXPECT_TRUE(Mouse(MK::Move, 10, 10, 1090).empty());
  EXPECT_TRUE(Mouse(MK::Down, 10, 10, 1090).empty());
  EXPECT_TRUE(Mouse(MK::Up, 10, 10, 1091).empty());
  // Well after the touch, the mouse is real again.
  const double later = 1080 + WebInputTranslator::kEmulatedMouseWindow + 1;
  EXPECT_EQ(Mouse(MK::Move, 30, 30, later).size(), 1u);
  EXPECT_EQ(Mouse(MK::Down, 30, 30, later).size(), 1u);
  EXPECT_EQ(Mouse(MK::Up, 30, 30, later + 50).size(), 1u);
}

TEST_F(WebInputTest, ATapWithItsEmulatedMouseIsOnePressInTheInput) {
  InputSystem input;
  // The translator appends, so one vector collects the whole tap across five calls. The three
  // mouse calls should add nothing to it.
  std::vector<PointerEvent> events;
  translator.Touch(TK::Start, 3, 50, 50, 0, events);
  translator.Touch(TK::End, 3, 50, 50, 40, events);
  translator.Mouse(MK::Move, 0, 50, 50, 45, events);
  translator.Mouse(MK::Down, 0, 50, 50, 45, events);
  translator.Mouse(MK::Up, 0, 50, 50, 46, events);
  for (const PointerEvent& e : events)
    input.Feed(e);
  int presses = 0, releases = 0;
  for (int frame = 0; frame < 4; ++frame) {
    input.BeginFrame();
    presses += input.pointerPressedThisFrame();
    releases += input.pointerReleasedThisFrame();
  }
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(releases, 1);
}

TEST_F(WebInputTest, RepeatedPressesAndStrayReleasesAreDropped) {
  // The mouse half runs first on purpose, since mouse events this soon after a touch would be
  // dropped for another reason and prove nothing.
  EXPECT_TRUE(Mouse(MK::Up, 1, 1, 0).empty());
  EXPECT_EQ(Mouse(MK::Down, 1, 1, 0).size(), 1u);
  EXPECT_TRUE(Mouse(MK::Down, 1, 1, 1).empty());
  EXPECT_EQ(Mouse(MK::Up, 1, 1, 2).size(), 1u);
  EXPECT_TRUE(Touch(TK::End, 9, 1, 1, 3).empty());
  EXPECT_TRUE(Touch(TK::Move, 9, 1, 1, 3).empty());
  EXPECT_EQ(Touch(TK::Start, 9, 1, 1, 4).size(), 1u);
  EXPECT_TRUE(Touch(TK::Start, 9, 1, 1, 5).empty());
}

TEST_F(WebInputTest, MouseButtonsTakeTheEngineNumbers) {
  // The DOM counts 0 left, 1 middle, 2 right; the engine 0 left, 1 right, 2 middle.
  const std::vector<PointerEvent> right = Mouse(MK::Down, 1, 1, 0, 2);
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(right[0].id, 1);
  const std::vector<PointerEvent> middle = Mouse(MK::Down, 1, 1, 0, 1);
  ASSERT_EQ(middle.size(), 1u);
  EXPECT_EQ(middle[0].id, 2);
  EXPECT_TRUE(translator.mouseButtonDown(1));
  EXPECT_TRUE(translator.mouseButtonDown(2));
  // Left is asked about last to show that neither press was also recorded under button 0.
  EXPECT_FALSE(translator.mouseButtonDown(0));
}

TEST_F(WebInputTest, TouchesGetTheLowestFreeSmallId) {
  EXPECT_EQ(Touch(TK::Start, 501, 1, 1, 0)[0].id, 0);
  EXPECT_EQ(Touch(TK::Start, 502, 1, 1, 0)[0].id, 1);
  // The ending touch reports its id 0 and frees it, so touch 503 takes 0 next. Touch 502 keeps 1
  // although a lower number was free in between.
  EXPECT_EQ(Touch(TK::End, 501, 1, 1, 1)[0].id, 0);
  EXPECT_EQ(Touch(TK::Start, 503, 1, 1, 2)[0].id, 0);
  EXPECT_EQ(Touch(TK::Move, 502, 2, 2, 3)[0].id, 1);
  EXPECT_EQ(translator.fingersDown(), 2);
}

TEST_F(WebInputTest, CancellingReleasesWhatIsDown) {
  // The mouse has to go down before the fingers, because a mouse press during a touch is taken for
  // an emulated one and dropped.
  ASSERT_EQ(Mouse(MK::Down, 5, 5, 0).size(), 1u);  // a mouse held down, then a finger or two
  Touch(TK::Start, 1, 5, 5, 10);
  Touch(TK::Start, 2, 6, 6, 10);
  // No viewport is set in this test, so the translator's starting one applies. The expected y of
  // 713 is 720 - 1 - 6, which fits a buffer 720 high at scale 1.
  ExpectEvent(Touch(TK::Cancel, 2, 6, 6, 11), K::Cancel, S::Touch, 1, {6, 713});
  std::vector<PointerEvent> out;
  translator.CancelAll(out);
  // The second finger was already cancelled, so what remains is the mouse button and the finger
  // with id 0.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].kind, K::Cancel);
  EXPECT_EQ(out[0].source, S::Mouse);
  EXPECT_EQ(out[1].kind, K::Cancel);
  EXPECT_EQ(out[1].source, S::Touch);
  EXPECT_EQ(out[1].id, 0);
  EXPECT_EQ(translator.fingersDown(), 0);
  EXPECT_FALSE(translator.mouseButtonDown(0));
}

TEST(WebInputKeys, DomCodesNameTheEngineKeys) {
  struct Case {
    const char* code;
    bool known;
    Key key;
  };
  // Function keys are accepted from F1 to F12 without a leading zero, and letter case counts. In
  // the unknown rows the key is a filler that is not compared.
  const Case cases[] = {
      {"Escape", true, Key::Escape}, {"Space", true, Key::Space},
      {"Enter", true, Key::Enter},   {"NumpadEnter", true, Key::Enter},
      {"Tab", true, Key::Tab},       {"Backspace", true, Key::Backspace},
      {"F1", true, Key::F1},         {"F9", true, Key::F9},
      {"F12", true, Key::F12},       {"F13", false, Key::F1},
      {"F0", false, Key::F1},        {"F01", false, Key::F1},
      {"F", false, Key::F1},         {"KeyF", false, Key::F1},
      {"KeyM", true, Key::M},        {"", false, Key::F1},
      {"f1", false, Key::F1},
  };
  for (const Case& c : cases) {
    // Starting from Count makes a call that reports success without setting the key fail the
    // comparison below.
    Key key = Key::Count;
    EXPECT_EQ(WebInputTranslator::KeyForCode(c.code, key), c.known) << c.code;
    if (c.known) {
      EXPECT_EQ(key, c.key) << c.code;
    }
  }
}

}  // namespace
}  // namespace tf
