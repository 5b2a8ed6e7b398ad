// The parts frame as a player and a designer see it: the whole chain from a tap to the frame's
// completion, the pins' start-up blink sweep, the settings it hands its pins, the burst and the
// full-screen wave where a part comes free, and the effects it hides when it is done.
//
// Sections: fixture (a frame of pinned parts in front of the camera, with the full-screen
// effect); the chain from tap to completion; start-up; the wave and the burst.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PinnedFixture.h"
#include "engine/cameras/Screen.h"
#include "engine/ui/Image.h"
#include "unpack/ToyPartsFrame.h"
#include "vfx/VFXFullscreen.h"

namespace tf::testing_unpack {
namespace {

constexpr Color kFrameBounce{0.9f, 0.1f, 0.1f, 1.0f};
constexpr Color kFrameHighlight{0.1f, 0.9f, 0.9f, 1.0f};

void ResetFullscreen() {
  VFXFullscreen::image.Reset();
  VFXFullscreen::material.reset();
  VFXFullscreen::propsSet = {};
}

class FrameTest : public PinnedFixture {
 protected:
  void SetUp() override {
    PinnedFixture::SetUp();
    ResetFullscreen();
    Screen::SetResolution(1000, 600);
    SceneObject* fullscreen = scene.CreateObject("Fullscreen VFX");
    fullscreen->AddComponent<RawImage>();
    fullscreen->AddComponent<VFXFullscreen>();
    fullscreen->SetActive(false);  // hidden until a frame shows it
    fullscreenObj = fullscreen;
    // The frame stays inactive while it is built, as the level flow keeps it until the pack
    // brings it on.
    frame->SetActive(false);
    parts = frame->AddComponent<ToyPartsFrame>();
    parts->pinBounceColor = kFrameBounce;
    parts->pinHighlightColor = kFrameHighlight;
    parts->vfxLightEnable = true;
    parts->shaderBundle.shader = Shader::Load("shaders/vfx_wave.json");
    parts->shaderBundle.propNames.position = "_Position";
    parts->shaderBundle.propNames.progress = "_Progress";
  }
  void TearDown() override {
    PinnedFixture::TearDown();
    ResetFullscreen();
  }

  // A part with `pinCount` pins side by side, listed in the frame's parts and pins.
  ToyPartPinned* AddHeldPart(Vec3 localPos, int pinCount, const std::string& name) {
    ToyPartPinned* part = AddPart(localPos, name);
    parts->parts.push_back(part);
    for (int i = 0; i < pinCount; ++i) {
      ToyPin* pin = AddPin(part, Vec3{0.6f * static_cast<float>(i), 0.0f, -1.0f},
                           name + " Pin " + std::to_string(i + 1));
      parts->pins.push_back(pin);
    }
    return part;
  }

  // Switches the frame on and runs its first frame.
  void BringOn() {
    frame->SetActive(true);
    engine.Step();
  }

  static Color Main(const ToyPin& pin) { return MainColor(*pin.meshRenderer); }

  ToyPartsFrame* parts = nullptr;
  SceneObject* fullscreenObj = nullptr;
};

void ExpectColorNear(Color a, Color b, const std::string& what) {
  EXPECT_NEAR(a.r, b.r, 1e-4f) << what;
  EXPECT_NEAR(a.g, b.g, 1e-4f) << what;
  EXPECT_NEAR(a.b, b.b, 1e-4f) << what;
}

// --- The chain from tap to completion ---

TEST_F(FrameTest, TapsReleasePinsThenPartsAndTheLastPartCompletesTheFrameOnce) {
  ToyPartPinned* a = AddHeldPart({-3, 0, 0}, 1, "A");
  ToyPartPinned* b = AddHeldPart({0, 2, 0}, 2, "B");
  ToyPartPinned* c = AddHeldPart({3, -2, 0}, 1, "C");
  // The level flow's listener, added before the frame's first frame: the effects are still
  // on and the frame still there while it runs.
  std::vector<uint64_t> completions;
  bool effectsOnForFlow = false, frameThereForFlow = false;
  parts->onComplete.AddListener([&] {
    completions.push_back(Time::frameCount());
    effectsOnForFlow = fullscreenObj->activeSelf() && element->object().activeSelf();
    frameThereForFlow = !frame->destroyRequested();
  });
  std::vector<uint64_t> pinOut, partOut;
  Ref<SceneObject> frameRef = frame;
  BringOn();
  EXPECT_EQ(parts->partsNum, 3);
  EXPECT_TRUE(fullscreenObj->activeSelf());  // shown on the frame's first frame
  for (ToyPartPinned* p : {a, b, c}) {
    p->onDetach.AddListener([&partOut] { partOut.push_back(Time::frameCount()); });
    for (const Ref<ToyPin>& pin : p->pins)
      pin->onDetached.AddListener([&pinOut] { pinOut.push_back(Time::frameCount()); });
  }

  // Part A: one pin. It detaches for 0.5 s, then falls; its part comes free at that moment.
  Tap(*a->pins[0]);
  const uint64_t tapFrame = Time::frameCount();
  engine.Run(40);
  ASSERT_EQ(pinOut.size(), 1u);
  EXPECT_NEAR(static_cast<double>(pinOut[0] - tapFrame), 30.0, 1.0);  // 0.5 s at 60 fps
  ASSERT_EQ(partOut.size(), 1u);
  EXPECT_EQ(partOut[0], pinOut[0]);  // the part is out when its last pin starts to fall
  EXPECT_EQ(parts->partsNum, 2);
  EXPECT_TRUE(completions.empty());

  // Part B: the first of its two pins is not enough.
  Tap(*b->pins[0]);
  engine.Run(40);
  EXPECT_EQ(partOut.size(), 1u);
  Tap(*b->pins[1]);
  engine.Run(40);
  ASSERT_EQ(partOut.size(), 2u);
  EXPECT_EQ(parts->partsNum, 1);
  EXPECT_TRUE(completions.empty());
  // A has finished its 0.2 s detach and falls: off the frame, alive for its fall.
  EXPECT_EQ(a->transform().parent(), nullptr);

  // Part C, the last one: onComplete in the frame in which C comes free.
  Ref<ToyPartPinned> lastPart = c;
  Tap(*c->pins[0]);
  while (partOut.size() < 3 && Time::frameCount() < tapFrame + 600) {
    engine.Step();
  }
  ASSERT_EQ(partOut.size(), 3u);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0], partOut[2]);
  EXPECT_FALSE(frameRef);  // destroyed at the end of the completing frame
  EXPECT_TRUE(effectsOnForFlow);
  EXPECT_TRUE(frameThereForFlow);
  EXPECT_FALSE(fullscreenObj->activeSelf());  // hidden by the frame's own listener
  EXPECT_FALSE(element->object().activeSelf());
  // The last part had only begun its detach: it went with the frame. A was already falling.
  EXPECT_FALSE(lastPart);
  EXPECT_TRUE(Ref<ToyPartPinned>(a));
  engine.Run(240);
  EXPECT_EQ(completions.size(), 1u);  // raised once
}

// --- Start-up ---

class FrameLightTest : public FrameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FrameLightTest, HandsItsPinSettingsToEveryPinAndSetsTheLightBlock) {
  const bool vfxLightEnable = GetParam();
  parts->vfxLightEnable = vfxLightEnable;
  parts->endsEffects.push_back(ParticleTemplate("Spark", Vec3{1.0f}));
  AddHeldPart({0, 0, 0}, 2, "A");
  BringOn();
  EXPECT_EQ(VFXLight::blocked, !vfxLightEnable);
  for (const Ref<ToyPin>& pin : parts->pins) {
    EXPECT_EQ(pin->bounceColor, kFrameBounce);
    EXPECT_EQ(pin->highlightColor, kFrameHighlight);
    // The pin took the frame's values into use in its own first frame.
    EXPECT_EQ(pin->endsEffectsInsts.size(), 2u);
    EXPECT_EQ(pin->meshRenderer->material()->GetColor("_Color_Outline"), kFrameHighlight);
  }
  // A tap lights the part only when effect lights are allowed.
  Tap(*parts->pins[0]);
  engine.Run(5);
  EXPECT_EQ(light->object().activeSelf(), vfxLightEnable);
}

INSTANTIATE_TEST_SUITE_P(LightsAllowedOrBlocked, FrameLightTest, ::testing::Bool());

TEST_F(FrameTest, BlinkSweepRunsOverThePinsInOrderForTwoSeconds) {
  AddHeldPart({-3, 0, 0}, 2, "A");
  AddHeldPart({2, 0, 0}, 2, "B");
  BringOn();
  std::vector<Color> own;
  for (const Ref<ToyPin>& pin : parts->pins)
    own.push_back(pin->color);
  // The sweep's first step comes at the end of the frame's first frame; 29 frames later t is
  // 0.5: blink positions 0.5, 0.25, 0, 0.
  engine.Run(29);
  ExpectColorNear(Main(*parts->pins[0]), kFrameBounce, "pin 0 at the middle of its blink");
  const Color quarter = kFrameBounce + (own[1] - kFrameBounce) * 0.25f;
  ExpectColorNear(Main(*parts->pins[1]), quarter, "pin 1 a quarter in");
  ExpectColorNear(Main(*parts->pins[2]), own[2], "pin 2 not yet");
  ExpectColorNear(Main(*parts->pins[3]), own[3], "pin 3 not yet");
  // Pin 3 starts at t = 0.75 and is at its bounce colour at t = 1.25.
  engine.Run(45);
  ExpectColorNear(Main(*parts->pins[3]), kFrameBounce, "pin 3 at the middle of its blink");
  // Once the sweep is over every pin shows its own colour, and nothing writes it any more.
  engine.Run(50);
  for (size_t i = 0; i < own.size(); ++i) {
    ExpectColorNear(Main(*parts->pins[i]), own[i], "pin " + std::to_string(i) + " after");
    parts->pins[i]->meshRenderer->material()->SetColor(colors::black);
  }
  engine.Run(2);
  ExpectColorNear(Main(*parts->pins[0]), colors::black, "no writes after the sweep");
}

TEST_F(FrameTest, AFrameWithoutPartsOrPinsNeverCompletes) {
  int completions = 0;
  parts->onComplete.AddListener([&completions] { ++completions; });
  BringOn();
  engine.Run(200);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(frame->activeSelf());
  EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

// --- The wave and the burst ---

TEST_F(FrameTest, APartComingFreeBurstsAndSendsAWaveFromItsScreenPosition) {
  parts->detachEffect = ParticleTemplate("Burst", Vec3{1.0f});
  ToyPartPinned* a = AddHeldPart({-3, 1, 0}, 1, "A");
  AddHeldPart({3, 0, 0}, 1, "B");  // keeps the frame from completing
  BringOn();
  // The frame's own instance of the burst, a root object.
  SceneObject* burst = parts->detachEffect.get();
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->name(), "Burst(Clone)");
  EXPECT_EQ(burst->transform().parent(), nullptr);
  Ref<SceneObject> burstRef = burst;

  std::vector<float> progress;
  bool free = false;
  a->onDetach.AddListener([&free] { free = true; });
  Tap(*a->pins[0]);
  const Vec3 partPos = a->transform().position();
  while (!free)
    engine.Step();
  // Placed at the part's screen position, in screen widths counted from pixel 1.
  const Vec3 s = Camera::main()->WorldToScreenPoint(partPos);
  const Vec4 pos = VFXFullscreen::material->GetVector("_Position");
  EXPECT_NEAR(pos.x, (1 + s.x) / 1000.0f, 1e-5f);
  EXPECT_NEAR(pos.y, (1 + s.y) / 1000.0f, 1e-5f);
  EXPECT_EQ(burst->transform().position(), partPos);
  EXPECT_TRUE(burst->GetComponent<ParticleSystem>()->isPlaying());
  progress.push_back(VFXFullscreen::material->GetFloat("_Progress"));
  for (int i = 0; i < 45; ++i) {
    engine.Step();
    progress.push_back(VFXFullscreen::material->GetFloat("_Progress"));
  }
  EXPECT_NEAR(progress[0], 1.6f / 60.0f, 1e-5f);
  // 1 / 1.6 s = 37.5 frames: rising, then held at exactly 1.
  for (size_t i = 1; i < 37; ++i)
    EXPECT_GT(progress[i], progress[i - 1]) << i;
  EXPECT_EQ(progress[37], 1.0f);
  EXPECT_EQ(progress.back(), 1.0f);

  // The burst instance goes with the frame.
  scene.Destroy(frame);
  engine.Run(2);
  EXPECT_FALSE(burstRef);
}

}  // namespace
}  // namespace tf::testing_unpack
