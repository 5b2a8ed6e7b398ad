// Effect lights: the registry, the fades with their per-frame steps, `blocked`, and switching
// on while a fade out runs.
#include <gtest/gtest.h>

#include "core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneObject.h"
#include "vfx/VFXLight.h"
#include "vfx/VFXLights.h"

namespace tf {
namespace {

// The engine's frame delta in these tests; the fade speeds below are written as multiples of it.
constexpr float kDt = 1.0f / 60.0f;

class VFXLightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    a = MakeLight("A", 1.5f);
    engine.Step();  // first frame: full intensity taken from the light, object switched off
  }
  void TearDown() override { Reset(); }
  // The list of lights and the blocked flag are static, so a light or a block left by one test
  // would shift the indices or stop the fades of the next.
  static void Reset() {
    VFXLights::Lights().clear();
    VFXLight::blocked = false;
  }
  VFXLight* MakeLight(const char* name, float lightIntensity) {
    SceneObject* o = engine.scene().CreateObject(name);
    o->AddComponent<Light>()->intensity = lightIntensity;
    VFXLight* l = o->AddComponent<VFXLight>();
    l->intensity = 9.0f;  // scene value, replaced on the first frame
    return l;
  }
  // Reads the brightness of the Light component, which the fades change. The intensity field of
  // VFXLight is something else: the full value they work towards or start from.
  float Value(VFXLight* l) const { return l->GetComponent<Light>()->intensity; }
  bool On(VFXLight* l) const { return l->object().activeSelf(); }
  // Frames until the light is off, up to a limit.
  int FramesUntilOff(VFXLight* l, int limit) {
    for (int i = 1; i <= limit; ++i) {
      engine.Step();
      if (!On(l)) return i;
    }
    // Negative, so that callers expecting a count above 0 fail when the light stays on.
    return -1;
  }
  void LightUp() {
    VFXLight::SetActive(true, 0);
    // A fade in to 1.5 takes 1.5 / (2/60) = 45 steps, so 60 frames leave it finished.
    engine.Run(60);
    ASSERT_EQ(Value(a), 1.5f);
  }

  Engine engine;
  VFXLight* a = nullptr;
};

TEST_F(VFXLightTest, FirstFrameTakesTheLightsIntensityAndSwitchesItOff) {
  EXPECT_EQ(a->intensity, 1.5f);
  EXPECT_FALSE(On(a));
  ASSERT_EQ(VFXLights::Lights().size(), 1u);
  EXPECT_EQ(VFXLights::Lights()[0].get(), a);
}

TEST_F(VFXLightTest, FadeInAddsTwiceTheDeltaEachFrameAndEndsExactlyAtFullIntensity) {
  VFXLight::SetActive(true, 0);
  EXPECT_TRUE(On(a));
  EXPECT_NEAR(Value(a), 2.0f * kDt, 1e-6f);  // the first step runs inside the call
  int frames = 0;
  float previous = Value(a);
  // The limit of 100 keeps a fade that gets stuck from hanging the test.
  while (Value(a) < 1.5f && frames < 100) {
    engine.Step();
    ++frames;
    // The last step is left out of the comparison because it ends on 1.5 and may be shorter than
    // 2/60.
    if (Value(a) < 1.5f) {
      EXPECT_NEAR(Value(a) - previous, 2.0f * kDt, 1e-5f) << frames;
    }
    previous = Value(a);
  }
  EXPECT_EQ(Value(a), 1.5f);
  // Of the 45 steps needed, one ran inside the call, which leaves 44.
  EXPECT_NEAR(frames, 44, 1);  // about 0.75 s
  engine.Run(10);
  EXPECT_EQ(Value(a), 1.5f);
  EXPECT_TRUE(On(a));
}

TEST_F(VFXLightTest, FadeOutSubtractsSixTimesTheDeltaFromFullAndSwitchesOff) {
  LightUp();
  VFXLight::SetActive(false, 0);
  // The call itself takes the first step: 1.5 - 0.1 = 1.4.
  EXPECT_NEAR(Value(a), 1.5f - 6.0f * kDt, 1e-6f);
  engine.Step();
  EXPECT_NEAR(Value(a), 1.5f - 12.0f * kDt, 1e-5f);
  const int frames = FramesUntilOff(a, 30);
  // 1.5 / (6/60) is 15 steps. One ran in the call, and the 1 added here is the frame stepped
  // above, so about 14 frames remain in total.
  EXPECT_NEAR(frames + 1, 14, 1);  // about 0.25 s in all
  EXPECT_LE(Value(a), 0.0f);       // the last value written stays on the light
  // The fade stops at the first value at or below zero, so it can overshoot by less than one step
  // of 0.1.
  EXPECT_GT(Value(a), -6.0f * kDt);
}

TEST_F(VFXLightTest, SwitchingOnTwiceStartsOneFadeIn) {
  VFXLight::SetActive(true, 0);
  VFXLight::SetActive(true, 0);
  // Two fades running together would have reached 4/60 here and 8/60 after the next frame.
  EXPECT_NEAR(Value(a), 2.0f * kDt, 1e-6f);
  engine.Step();
  EXPECT_NEAR(Value(a), 4.0f * kDt, 1e-6f);
}

TEST_F(VFXLightTest, SwitchingOffALightThatIsOffDoesNothing) {
  const float before = Value(a);
  VFXLight::SetActive(false, 0);
  engine.Run(3);
  EXPECT_FALSE(On(a));
  EXPECT_EQ(Value(a), before);
}

TEST_F(VFXLightTest, BlockedStopsAllSwitchingButNotMoving) {
  VFXLight::blocked = true;
  VFXLight::SetActive(true, 0);
  engine.Run(5);
  EXPECT_FALSE(On(a));
  // Positions are still accepted while blocked, so a caller can place a light that may not be
  // switched.
  VFXLight::SetPosition(Vec3(1.0f, 2.0f, -1.5f), 0);
  EXPECT_EQ(a->transform().position(), Vec3(1.0f, 2.0f, -1.5f));
  EXPECT_EQ(VFXLight::GetPosition(0), Vec3(1.0f, 2.0f, -1.5f));

  // A lit light stays lit while blocked.
  VFXLight::blocked = false;
  // The block has to be lifted first, or the light could not be lit at all.
  LightUp();
  VFXLight::blocked = true;
  VFXLight::SetActive(false, 0);
  // Twice the 15 steps a fade out needs, so one that had started would show.
  engine.Run(30);
  EXPECT_TRUE(On(a));
  EXPECT_EQ(Value(a), 1.5f);
}

TEST_F(VFXLightTest, FadeOutDuringFadeInRunsBothUntilTheLightIsOff) {
  VFXLight::SetActive(true, 0);
  // One step in the call and ten frames make 11 steps of 2/60.
  engine.Run(10);  // 22/60 so far
  VFXLight::SetActive(false, 0);
  // The fade out starts again from full intensity.
  EXPECT_NEAR(Value(a), 1.5f - 6.0f * kDt, 1e-6f);
  float previous = Value(a);
  // Each frame the fade in adds 2/60 and the fade out takes 6/60.
  for (int i = 0; i < 5; ++i) {
    engine.Step();
    EXPECT_NEAR(Value(a) - previous, -4.0f * kDt, 1e-5f) << i;
    previous = Value(a);
  }
  const int frames = FramesUntilOff(a, 40);
  EXPECT_NEAR(frames, 16, 1);  // 1.4 / (4/60) = 21 frames in all
  // Long enough for a fade in that had survived to show itself.
  engine.Run(60);
  EXPECT_FALSE(On(a));
  EXPECT_LE(Value(a), 0.0f);  // the fade in ended with the object
}

TEST_F(VFXLightTest, SwitchingOnDuringAFadeOutLeavesTheLightOff) {
  LightUp();
  VFXLight::SetActive(false, 0);
  engine.Run(3);
  // Four steps have run, one in the call and three in frames, so this is about 1.5 - 0.4 = 1.1.
  const float during = Value(a);
  // The object is still on while it fades, so the request counts as already met and is dropped. A
  // caller who wants the light back has to ask again once it is off.
  VFXLight::SetActive(true, 0);
  EXPECT_EQ(Value(a), during);  // nothing started
  engine.Step();
  EXPECT_NEAR(Value(a), during - 6.0f * kDt, 1e-5f);
  EXPECT_GT(FramesUntilOff(a, 30), 0);
  engine.Run(30);
  EXPECT_FALSE(On(a));
}

TEST_F(VFXLightTest, OffLightFadesInAgainAfterAFadeOut) {
  LightUp();
  VFXLight::SetActive(false, 0);
  ASSERT_GT(FramesUntilOff(a, 30), 0);
  VFXLight::SetActive(true, 0);
  EXPECT_TRUE(On(a));
  // The fade in starts from zero, not from the value at or below zero that the fade out left on
  // the light.
  EXPECT_NEAR(Value(a), 2.0f * kDt, 1e-6f);
}

TEST_F(VFXLightTest, LightsAreIndexedInTheOrderTheyWereCreated) {
  VFXLight* b = MakeLight("B", 0.5f);
  // B needs a frame of its own to take over its intensity of 0.5 and switch off.
  engine.Step();
  ASSERT_EQ(VFXLights::Lights().size(), 2u);
  EXPECT_EQ(VFXLights::Lights()[1].get(), b);
  VFXLight::SetPosition(Vec3(3.0f, 0.0f, 0.0f), 1);
  EXPECT_EQ(b->transform().position(), Vec3(3.0f, 0.0f, 0.0f));
  EXPECT_EQ(a->transform().position(), Vec3(0.0f));
  VFXLight::SetActive(true, 1);
  EXPECT_TRUE(On(b));
  EXPECT_FALSE(On(a));
  // 0.5 / (2/60) is 15 steps, so B has reached its own full value well before this ends.
  engine.Run(30);
  EXPECT_EQ(Value(b), 0.5f);

  // Removing an entry moves the later ones down, so index 1 now answers as index 0.
  VFXLights::Remove(a);
  ASSERT_EQ(VFXLights::Lights().size(), 1u);
  EXPECT_EQ(VFXLights::Lights()[0].get(), b);
}

TEST_F(VFXLightTest, DestroyedLightIsIgnoredAndAMissingIndexIsRefused) {
  engine.scene().Destroy(&a->object());
  engine.Step();
  {
    LogCapture log;
    VFXLight::SetActive(true, 0);
    EXPECT_TRUE(log.Lines().empty());
  }
  LogCapture log;
  VFXLight::SetActive(true, 3);
  VFXLight::SetPosition(Vec3(1.0f), 3);
  EXPECT_EQ(VFXLight::GetPosition(3), Vec3(0.0f));
  // The three refusals are one message from one place: shown once, then counted.
  Log::FlushRepeats();
  EXPECT_EQ(log.Texts(LogLevel::Error),
            (std::vector<std::string>{"VFXLight: no light 3",
                                      "VFXLight: no light 3 (repeated 2 times)"}));
}

}  // namespace
}  // namespace tf
