// SDL events as the engine's pointer events and keys: pixels from the bottom-left, high-DPI
// scaling, one pointer stream without SDL's synthesised duplicates.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/platform/SdlInput.h"
#include "support/ExpectPointerEvent.h"

namespace tf {
namespace {

using K = PointerEvent::Kind;
using S = PointerEvent::Source;

// Hand-built SDL events go through SdlInputTranslator, and the tests check the pointer events and
// key state that come out. The free functions fill a zeroed SDL_Event with the fields that matter
// for its type. The fixture's Translate returns the pointer events of a single call, while the
// translator and the keys remember what is down between calls, so the order of calls within a test
// matters. One test goes a step further and feeds the results to an InputSystem to count presses
// as a game would see them.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The device number 0 stands for a real mouse here. Passing SDL_TOUCH_MOUSEID instead makes the
// motion look like one SDL derived from a touch.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1 and from the top-left, not as
// pixels. A finger is identified by touch device and finger number together, so the device has a
// default that a test can override.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Keys are told apart by scancode, the physical place on the keyboard. The repeat flag marks the
// further key-down events that arrive while a key is held.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event Window(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

class SdlInputTest : public ::testing::Test {
 protected:
  // The vector is new for each call, so its size counts the events of this one SDL event. Key
  // events show up in keys instead and leave the vector empty.
  std::vector<PointerEvent> Translate(const SDL_Event& e) {
    std::vector<PointerEvent> out;
    translator.Translate(e, out, keys);
    return out;
  }
  SdlInputTranslator translator;
  KeyState keys;
};

TEST_F(SdlInputTest, MousePositionsAreDrawablePixelsFromTheBottomLeft) {
  struct Case {
    const char* name;
    int windowW, windowH, drawableW, drawableH;
    int x, y;
    Vec2 expected;
  };
  // Positions are scaled to drawable pixels first and then flipped from the last row. At double
  // density, y 599 becomes 1198 and 1199 - 1198 = 1, so the bottom window row does not land on 0.
  // At scale 1.5, (100, 100) gives x 150 and y 749 - 150 = 599.
  const Case cases[] = {
      {"top-left pixel", 800, 600, 800, 600, 0, 0, {0, 599}},
      {"bottom-right pixel", 800, 600, 800, 600, 799, 599, {799, 0}},
      {"middle", 800, 600, 800, 600, 400, 300, {400, 299}},
      {"high-DPI top-left", 800, 600, 1600, 1200, 0, 0, {0, 1199}},
      {"high-DPI middle", 800, 600, 1600, 1200, 400, 300, {800, 599}},
      {"high-DPI bottom-right", 800, 600, 1600, 1200, 799, 599, {1598, 1}},
      {"fractional scale", 1000, 500, 1500, 750, 100, 100, {150, 599}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new translator drops button state from the previous case, and the viewport has to be set
    // after it because the assignment discards the old one.
    translator = SdlInputTranslator();
    translator.SetViewport(c.windowW, c.windowH, c.drawableW, c.drawableH);
    ExpectEvent(Translate(MouseMotion(c.x, c.y)), K::Move, S::Mouse, 0, c.expected);
    ExpectEvent(Translate(MouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y)), K::Down, S::Mouse, 0,
                c.expected);
    ExpectEvent(Translate(MouseButton(SDL_MOUSEBUTTONUP, c.x, c.y)), K::Up, S::Mouse, 0,
                c.expected);
  }
}

TEST_F(SdlInputTest, TouchCoordinatesSpanTheSamePixelsAsTheMouse) {
  translator.SetViewport(400, 300, 800, 600);
  struct Case {
    float x, y;
    Vec2 expected;
  };
  // Fractions are spread over size minus one, so 1.0 lands on the last pixel: 0.25 * 799 = 199.75.
  // Values outside 0 to 1 are clamped to the edge, as in the last two cases.
  const Case cases[] = {
      {0.0f, 0.0f, {0, 599}},      {1.0f, 1.0f, {799, 0}}, {0.5f, 0.5f, {399.5f, 299.5f}},
      {0.25f, 1.0f, {199.75f, 0}}, {-0.1f, 1.2f, {0, 0}},  {1.5f, -3.0f, {799, 599}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    // Finger 11 is reported as id 0, the first free one. The release at the end of each case frees
    // it again, so the next case also starts at 0.
    ExpectEvent(Translate(Finger(SDL_FINGERDOWN, 11, c.x, c.y)), K::Down, S::Touch, 0, c.expected);
    ExpectEvent(Translate(Finger(SDL_FINGERMOTION, 11, c.x, c.y)), K::Move, S::Touch, 0,
                c.expected);
    ExpectEvent(Translate(Finger(SDL_FINGERUP, 11, c.x, c.y)), K::Up, S::Touch, 0, c.expected);
  }
}

TEST_F(SdlInputTest, SynthesisedEventsAreDropped) {
  // SDL can make mouse events from touches and touches from the mouse, and marks each with a
  // special device id. The list covers both directions, since letting either through would report
  // one action twice.
  const SDL_Event synthesised[] = {
      MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
      MouseButton(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
      MouseMotion(5, 5, SDL_TOUCH_MOUSEID),
      Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
      Finger(SDL_FINGERMOTION, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
      Finger(SDL_FINGERUP, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
  };
  for (const SDL_Event& e : synthesised)
    EXPECT_TRUE(Translate(e).empty()) << "event type " << e.type;
}

TEST_F(SdlInputTest, ATapReportedAsTouchAndEmulatedMouseIsOnePressInTheInput) {
  translator.SetViewport(100, 100, 100, 100);
  InputSystem input;
  const SDL_Event stream[] = {
      Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f),
      MouseButton(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
      Finger(SDL_FINGERUP, 3, 0.5f, 0.5f),
      MouseButton(SDL_MOUSEBUTTONUP, 50, 50, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
  };
  for (const SDL_Event& e : stream)
    for (const PointerEvent& pe : Translate(e))
      input.Feed(pe);
  int presses = 0, releases = 0;
  // Counting over several frames also catches a second press or release that the input might hold
  // back for a later frame.
  for (int frame = 0; frame < 4; ++frame) {
    input.BeginFrame();
    presses += input.pointerPressedThisFrame();
    releases += input.pointerReleasedThisFrame();
  }
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(releases, 1);
}

TEST_F(SdlInputTest, RepeatedPressesAndStrayReleasesAreDropped) {
  EXPECT_TRUE(Translate(MouseButton(SDL_MOUSEBUTTONUP, 1, 1)).empty());
  EXPECT_EQ(Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1)).size(), 1u);
  EXPECT_TRUE(Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1)).empty());
  EXPECT_EQ(Translate(MouseButton(SDL_MOUSEBUTTONUP, 1, 1)).size(), 1u);

  // The same rule holds for fingers, with one addition: motion from a finger that is not down is
  // dropped too.
  EXPECT_TRUE(Translate(Finger(SDL_FINGERUP, 4, 0.1f, 0.1f)).empty());
  EXPECT_TRUE(Translate(Finger(SDL_FINGERMOTION, 4, 0.1f, 0.1f)).empty());
  EXPECT_EQ(Translate(Finger(SDL_FINGERDOWN, 4, 0.1f, 0.1f)).size(), 1u);
  EXPECT_TRUE(Translate(Finger(SDL_FINGERDOWN, 4, 0.1f, 0.1f)).empty());
  EXPECT_EQ(translator.fingersDown(), 1);
}

TEST_F(SdlInputTest, MouseButtonsKeepTheirNumbers) {
  // SDL counts left 1, middle 2, right 3, while the engine puts right before middle. Subtracting
  // one would therefore swap those two.
  const std::pair<Uint8, int> buttons[] = {
      {SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}, {SDL_BUTTON_X1, 3}};
  for (auto [sdl, id] : buttons) {
    auto out = Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0, sdl));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].id, id);
    // Earlier buttons stay down as the loop goes on, so each press must be tracked separately.
    EXPECT_TRUE(translator.mouseButtonDown(id));
  }
}

TEST_F(SdlInputTest, FingersGetTheLowestFreeSmallId) {
  // This number does not fit in 32 bits, so it could not be passed on as an int id unchanged.
  const SDL_FingerID big = 0x7fff'ffff'ffffLL;
  EXPECT_EQ(Translate(Finger(SDL_FINGERDOWN, big, 0, 0))[0].id, 0);
  EXPECT_EQ(Translate(Finger(SDL_FINGERDOWN, big + 1, 0, 0))[0].id, 1);
  // The same finger number on another touch device is another finger.
  EXPECT_EQ(Translate(Finger(SDL_FINGERDOWN, big, 0, 0, 8))[0].id, 2);
  // The release still carries id 0 and then frees it. Finger 99 takes 0 below, while the finger
  // holding 1 keeps its number.
  EXPECT_EQ(Translate(Finger(SDL_FINGERUP, big, 0, 0))[0].id, 0);
  EXPECT_EQ(Translate(Finger(SDL_FINGERMOTION, big + 1, 0.5f, 0))[0].id, 1);
  EXPECT_EQ(Translate(Finger(SDL_FINGERDOWN, 99, 0, 0))[0].id, 0);
  // Still down are big + 1, big on device 8, and 99.
  EXPECT_EQ(translator.fingersDown(), 3);
}

TEST_F(SdlInputTest, LosingFocusOrGoingToTheBackgroundCancelsWhatIsDown) {
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  for (const SDL_Event& trigger : {Window(SDL_WINDOWEVENT_FOCUS_LOST), background}) {
    SCOPED_TRACE(trigger.type);
    translator = SdlInputTranslator();
    keys = KeyState();
    translator.SetViewport(100, 100, 100, 100);
    Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    Translate(MouseMotion(30, 40));
    Translate(Finger(SDL_FINGERDOWN, 5, 1.0f, 0.0f));
    Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    // This ends the frame in which Space went down, so the Released seen below comes from the
    // trigger.
    keys.BeginFrame();

    const auto out = Translate(trigger);
    // The held mouse button and the finger give one event each. The key is released through keys
    // and adds no pointer event.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, K::Cancel);
    EXPECT_EQ(out[0].source, S::Mouse);
    // The last motion was to (30, 40), and 99 - 40 = 59. The press position (10, 20) would give
    // (10, 79).
    EXPECT_EQ(out[0].position, Vec2(30, 59));  // where the mouse last was
    EXPECT_EQ(out[1].kind, K::Cancel);
    EXPECT_EQ(out[1].source, S::Touch);
    EXPECT_EQ(out[1].position, Vec2(99, 99));
    EXPECT_FALSE(keys.Held(Key::Space));
    EXPECT_TRUE(keys.Released(Key::Space));
    EXPECT_EQ(translator.fingersDown(), 0);
    EXPECT_FALSE(translator.mouseButtonDown(0));
    EXPECT_TRUE(Translate(trigger).empty());  // nothing left to cancel
  }
  // Other window events change nothing.
  Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1));
  // The translator left by the loop has nothing down, so the press just before this is a new one
  // that must survive the move.
  EXPECT_TRUE(Translate(Window(SDL_WINDOWEVENT_MOVED)).empty());
  EXPECT_TRUE(translator.mouseButtonDown(0));
}

TEST_F(SdlInputTest, KeysArePressedOnceAndHeldThroughRepeats) {
  struct Case {
    SDL_Scancode code;
    Key key;
  };
  const Case cases[] = {{SDL_SCANCODE_F1, Key::F1},
                        {SDL_SCANCODE_F12, Key::F12},
                        {SDL_SCANCODE_ESCAPE, Key::Escape},
                        {SDL_SCANCODE_RETURN, Key::Enter},
                        {SDL_SCANCODE_KP_ENTER, Key::Enter},
                        {SDL_SCANCODE_SPACE, Key::Space},
                        {SDL_SCANCODE_M, Key::M}};
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.code));
    keys = KeyState();
    EXPECT_TRUE(Translate(KeyEvent(SDL_KEYDOWN, c.code)).empty());
    EXPECT_TRUE(keys.Pressed(c.key));
    EXPECT_TRUE(keys.Held(c.key));
    // A new frame clears Pressed and keeps Held. Without it, the check after the repeat could not
    // tell a new press from the old one.
    keys.BeginFrame();
    Translate(KeyEvent(SDL_KEYDOWN, c.code, true));
    EXPECT_FALSE(keys.Pressed(c.key));
    EXPECT_TRUE(keys.Held(c.key));
    keys.BeginFrame();
    Translate(KeyEvent(SDL_KEYUP, c.code));
    EXPECT_FALSE(keys.Held(c.key));
    EXPECT_TRUE(keys.Released(c.key));
  }
  // A key the app does not use leaves every key alone.
  keys = KeyState();
  Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A));
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    EXPECT_FALSE(keys.Held(static_cast<Key>(k)));
  // Count is the number of keys and not a key, and asking for it must still answer false.
  EXPECT_FALSE(keys.Held(Key::Count));
}

}  // namespace
}  // namespace tf
