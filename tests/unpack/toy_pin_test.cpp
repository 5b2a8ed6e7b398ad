// ToyPin: the tap, the 0.5 s detach with its outline flare and blink, the end particles and
// the clean-up at the end of the fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PinnedFixture.h"

namespace tf {
namespace {

using testing_unpack::kBounce;
using testing_unpack::kHighlight;
using testing_unpack::kPinColor;

// Runs single pins through their life: arming, the tap, the half-second detach, the fall and the
// destruction. Build adds one part with two pins, and Arm brings them into use, so tests set
// fields such as the wiggle switch or the end effects between the two calls. Tap then starts the
// detach, and engine steps carry it on while the tests read the material, the parent and the
// particles frame by frame. The second pin serves as the untouched or differently set neighbour.
// Frame counts assume 60 frames a second.
class ToyPinTest : public testing_unpack::PinnedFixture {
 protected:
  void Build() {
    part = AddPart({0.0f, 0.0f, 0.0f});
    pin = AddPin(part, {0.0f, 0.0f, -0.6f});
    other = AddPin(part, {1.5f, 0.0f, -0.6f}, "Other Pin");
  }
  ToyPartPinned* part = nullptr;
  // Plain pointers, null until Build and left dangling once the scene destroys the pin; a test
  // that outlives the pin watches it through a Ref.
  ToyPin* pin = nullptr;
  ToyPin* other = nullptr;
};

TEST_F(ToyPinTest, ArmsWithItsOwnOutlinedMaterial) {
  Build();
  Arm();
  MeshRenderer* r = pin->meshRenderer.get();
  ASSERT_NE(r, nullptr);
  EXPECT_NE(r->sharedMaterial(), pinMaterial) << "the pin draws with its own copy";
  EXPECT_EQ(r->sharedMaterial()->GetColor("_Color_Outline"), kHighlight);
  EXPECT_NE(pinMaterial->GetColor("_Color_Outline"), kHighlight) << "the shared one is untouched";
  EXPECT_EQ(pin->color, kPinColor);
  // A kinematic body is not moved by gravity, so the pin stays in its part until it is released.
  EXPECT_TRUE(pin->rb->isKinematic);
}

TEST_F(ToyPinTest, BlinkRunsFromItsOwnColourToTheBounceColourAndBack) {
  Build();
  Arm();
  struct Case {
    float t;
    float k;  // 0 = bounceColor, 1 = own colour
  };
  // Within 0 to 1 the weight is (2t - 1) squared: t = 0.25 gives 0.25 and t = 0.5 gives 0. Outside
  // that range the formula would overshoot (t = 2 gives 9), so the last two cases require the
  // pin's own colour instead.
  for (const Case c : {Case{0.0f, 1.0f}, Case{0.25f, 0.25f}, Case{0.5f, 0.0f}, Case{0.75f, 0.25f},
                       Case{1.0f, 1.0f}, Case{2.0f, 1.0f}, Case{-1.0f, 1.0f}}) {
    SCOPED_TRACE(c.t);
    pin->Blink(c.t);
    EXPECT_TRUE(Approximately(MainColor(*pin->meshRenderer), Lerp(kBounce, kPinColor, c.k)));
  }
}

TEST_F(ToyPinTest, TapDisablesTheColliderPlaysTheTapEffectAndDetaches) {
  Build();
  Arm();
  int detaches = 0;
  pin->onDetach.AddListener([&] { ++detaches; });
  // Taken before the tap, while the pin is still at rest, to compare with the place of the tap
  // effect.
  const Vec2 at = ScreenPointOf(*pin);
  Tap(*pin);
  EXPECT_EQ(detaches, 1);
  EXPECT_FALSE(pin->GetComponent<CapsuleCollider>()->enabled());
  EXPECT_TRUE(other->GetComponent<CapsuleCollider>()->enabled());
  const Vec3 ring = element->transform().position();
  EXPECT_NEAR(ring.x, at.x, 1e-3f);
  EXPECT_NEAR(ring.y, at.y, 1e-3f);

  // A second press on the same spot finds no pin there any more.
  engine.Step();
  // The collider went off with the first tap, so this press has nothing to hit and the count stays
  // at one.
  Tap(*pin);
  engine.Step();
  EXPECT_EQ(detaches, 1);
}

// On a touch-screen laptop both arrive: a touch on empty space must leave mouse taps working.
TEST_F(ToyPinTest, MouseTapsStillReachPinsAfterATouchOnEmptySpace) {
  Build();
  Arm();
  int detaches = 0;
  pin->onDetach.AddListener([&] { ++detaches; });
  other->onDetach.AddListener([&] { ++detaches; });
  InputSystem::Of(engine).Feed({PointerEvent::Kind::Down, PointerEvent::Source::Touch, 0, {3, 3}});
  InputSystem::Of(engine).Feed({PointerEvent::Kind::Up, PointerEvent::Source::Touch, 0, {3, 3}});
  engine.Run(3);
  EXPECT_EQ(detaches, 0) << "the touch met nothing";

  Tap(*pin);
  engine.Run(3);
  Tap(*other);
  engine.Step();
  EXPECT_EQ(detaches, 2);
  EXPECT_FALSE(pin->GetComponent<CapsuleCollider>()->enabled());
  EXPECT_FALSE(other->GetComponent<CapsuleCollider>()->enabled());
}

TEST_F(ToyPinTest, DetachFlaresTheOutlineAndBlinksOverHalfASecond) {
  Build();
  Arm();
  // Zero stands for "not falling yet", which the loop below checks at each sampled frame.
  uint64_t fell = 0;
  pin->onDetached.AddListener([&] { fell = Time::frameCount(); });
  Tap(*pin);
  const uint64_t tapped = Time::frameCount();
  const MeshRenderer& r = *pin->meshRenderer;

  // Frame n of the detach (the tap frame is 1) runs at progress t = n / 30.
  struct Case {
    int frame;
    float progress;
    Color color;
  };
  // Falls steeply from 32 at t = 0 through 2 at t = 0.5 to 0 at t = 1. In the tap frame t = 1/30,
  // so 2t - 2 is -1.933, its fourth power 13.97 and the outline 27.94. The colour runs its whole
  // blink in the first half, with weight (4t - 1) squared, and then rests at the pin's own.
  auto outline = [](float t) { return 2.0f * std::pow(2.0f * t - 2.0f, 4.0f); };
  const std::vector<Case> cases = {
      {1, outline(1.0f / 30.0f), Lerp(kBounce, kPinColor, std::pow(4.0f / 30.0f - 1.0f, 2.0f))},
      {15, 2.0f, kPinColor},  // halfway: outline 2, colour back to its own
      {29, outline(29.0f / 30.0f), kPinColor},
  };
  EXPECT_NEAR(cases[0].progress, 27.94f, 0.01f);
  int frame = 1;
  for (const Case& c : cases) {
    // Steps only the difference to the next sampled frame, so the cases must stay in rising frame
    // order.
    for (; frame < c.frame; ++frame)
      engine.Step();
    SCOPED_TRACE(c.frame);
    // The relative part allows for rounding near 28; the fixed part is needed at frame 29, where
    // the expected value is only about 0.00004.
    EXPECT_NEAR(Progress(r), c.progress, 1e-3f * c.progress + 1e-4f);
    EXPECT_TRUE(Approximately(MainColor(r), c.color));
    EXPECT_EQ(fell, 0u);
  }
  // The bounce colour shows at progress 0.25, between frames 7 and 8.
  engine.Step();
  // The tap frame counts as the first, so the 30th lies 29 frames after it.
  EXPECT_EQ(fell, tapped + 29) << "the fall starts in the 30th frame, 0.5 s after the tap";
  EXPECT_EQ(pin->transform().parent(), nullptr);
  const float last = Progress(r);
  engine.Run(3);
  EXPECT_EQ(Progress(r), last) << "nothing is written once it falls";
}

TEST_F(ToyPinTest, ShowsTheBounceColourAQuarterOfTheWayIn) {
  Build();
  Arm();
  Tap(*pin);
  const MeshRenderer& r = *pin->meshRenderer;
  // Track how close each frame's colour comes to the bounce colour.
  float nearest = 1e9f;
  // The blink's middle falls at frame 7.5, so frames 7 and 8 are equally far off, each with weight
  // (1/15) squared, about 0.004. Rounding decides which one wins, so both are accepted.
  int nearestFrame = 0;
  // Reads before stepping, so frame 1 is the tap frame and the last reading is taken before the
  // fall.
  for (int frame = 1; frame < 30; ++frame) {
    const Color c = MainColor(r);
    const float d =
        std::fabs(c.r - kBounce.r) + std::fabs(c.g - kBounce.g) + std::fabs(c.b - kBounce.b);
    if (d < nearest) {
      nearest = d;
      nearestFrame = frame;
    }
    engine.Step();
  }
  EXPECT_TRUE(nearestFrame == 7 || nearestFrame == 8) << nearestFrame;
  EXPECT_LT(nearest, 0.05f);
}

// The angle between two rotations, in degrees.
float AngleBetween(Quat a, Quat b) {
  float degrees = 0.0f;
  Vec3 axis;
  // Inverse(a) * b is the turn that leads from a to b, so equal rotations give an angle of 0.
  ToAngleAxis(Inverse(a) * b, degrees, axis);
  return degrees;
}

TEST_F(ToyPinTest, WigglesOnlyWhenEnabledAndEndsNearWhereItStarted) {
  Build();
  pin->wigleEnable = true;
  other->wigleEnable = false;
  Arm();
  const Quat start = pin->transform().rotation();
  const Quat otherStart = other->transform().rotation();
  Tap(*pin);
  engine.Step();
  Tap(*other);  // one frame behind
  float widest = 0.0f;
  float otherWidest = 0.0f;
  // Stops short of the 30 detach frames: late enough for the wiggle to have died down, early
  // enough that the fall has not yet turned the pin.
  for (int i = 0; i < 26; ++i) {
    widest = std::max(widest, AngleBetween(start, pin->transform().rotation()));
    otherWidest = std::max(otherWidest, AngleBetween(otherStart, other->transform().rotation()));
    engine.Step();
  }
  // A pin leaves its parent when it starts to fall, so a parent here proves that the last angle
  // still belongs to the detach.
  ASSERT_NE(pin->transform().parent(), nullptr) << "still detaching";
  EXPECT_GT(widest, 3.0f);
  EXPECT_LT(AngleBetween(start, pin->transform().rotation()), 2.0f);
  EXPECT_EQ(otherWidest, 0.0f);
}

TEST_F(ToyPinTest, CarriesTwoParticleInstancesPerTemplateAtItsEnds) {
  Build();
  // Half size makes the scale compensation visible: a template of scale 1 ends at 1 / 0.5 x 0.4 =
  // 0.8, one of scale 2 at 1.6.
  pin->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  pin->endsEffects = {ParticleTemplate("Sparks", {1.0f, 1.0f, 1.0f}),
                      ParticleTemplate("Stars", {2.0f, 2.0f, 2.0f})};
  Arm();
  ASSERT_EQ(pin->endsEffectsInsts.size(), 4u);
  struct Expect {
    std::string name;
    float y;
    float scale;  // template scale / pin scale x 0.4
  };
  // The order counts: template by template, the upper end before the lower.
  const std::vector<Expect> expected = {{"Sparks(Clone)", 1.0f, 0.8f},
                                        {"Sparks(Clone)", -1.0f, 0.8f},
                                        {"Stars(Clone)", 1.0f, 1.6f},
                                        {"Stars(Clone)", -1.0f, 1.6f}};
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const ParticleSystem& ps = *pin->endsEffectsInsts[i];
    EXPECT_EQ(ps.object().name(), expected[i].name);
    EXPECT_EQ(ps.transform().parent(), &pin->transform());
    const Vec3 p = ps.transform().localPosition();
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.y, expected[i].y, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    EXPECT_NEAR(ps.transform().localScale().x, expected[i].scale, 1e-5f);
    EXPECT_FALSE(ps.isPlaying()) << "they ride along without playing";
  }
}

TEST_F(ToyPinTest, ReleasesItsEndParticlesInTheSecondDetachFrame) {
  Build();
  pin->endsEffects = {ParticleTemplate("Sparks", {1.0f, 1.0f, 1.0f})};
  Arm();
  // A copy, because the pin empties its own list when it releases the particles.
  std::vector<Ref<ParticleSystem>> ends = pin->endsEffectsInsts;
  ASSERT_EQ(ends.size(), 2u);
  Tap(*pin);
  for (const auto& e : ends) {
    EXPECT_EQ(e->transform().parent(), &pin->transform()) << "not yet in the tap frame";
    EXPECT_FALSE(e->isPlaying());
  }
  engine.Step();
  EXPECT_TRUE(pin->endsEffectsInsts.empty());
  // The released objects are no longer children of the pin, so this list is what still ties them
  // to its clean-up.
  ASSERT_EQ(pin->toCleanUp.size(), 2u);
  for (size_t i = 0; i < ends.size(); ++i) {
    EXPECT_EQ(ends[i]->transform().parent(), nullptr);
    EXPECT_TRUE(ends[i]->isPlaying());
    EXPECT_EQ(pin->toCleanUp[i].get(), &ends[i]->object());
  }
}

TEST_F(ToyPinTest, IsDestroyedWithItsReleasedParticlesThreeSecondsIntoItsFall) {
  Build();
  pin->endsEffects = {ParticleTemplate("Sparks", {1.0f, 1.0f, 1.0f})};
  Arm();
  std::vector<Ref<SceneObject>> ends;
  for (const auto& e : pin->endsEffectsInsts)
    ends.push_back(&e->object());
  uint64_t fell = 0;
  pin->onDetached.AddListener([&] { fell = Time::frameCount(); });
  Ref<ToyPin> ref(pin);
  Tap(*pin);
  ASSERT_TRUE(engine.RunUntil([&] { return fell != 0; }, 60));
  // The frame in which the fall starts counts as its first, so 178 more reach the 179th, the last
  // one with the pin alive. The 180th completes 3 s at 60 fps.
  engine.Run(178);
  ASSERT_TRUE(ref);
  for (const auto& e : ends)
    EXPECT_TRUE(e);
  engine.Step();  // 180th frame of the fall
  EXPECT_FALSE(ref);
  for (const auto& e : ends)
    EXPECT_FALSE(e) << "in the same frame as the pin";
}

TEST_F(ToyPinTest, UnreleasedParticlesGoWithThePin) {
  Build();
  pin->endsEffects = {ParticleTemplate("Sparks", {1.0f, 1.0f, 1.0f})};
  Arm();
  std::vector<Ref<SceneObject>> ends;
  for (const auto& e : pin->endsEffectsInsts)
    ends.push_back(&e->object());
  // Nothing was tapped, so the particles are still children of the pin and must go with the
  // hierarchy, without the clean-up list.
  scene.Destroy(frame);
  engine.Step();
  for (const auto& e : ends)
    EXPECT_FALSE(e);
}

}  // namespace
}  // namespace tf
