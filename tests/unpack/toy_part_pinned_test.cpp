// ToyPartPinned and the chain from a tap to a falling part: the pin's 0.5 s detach, the part
// counting its pins out, effect light 0, the part's own detach and fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "PinnedFixture.h"

namespace tf {
namespace {

using testing_unpack::kHighlight;

class ToyPartPinnedTest : public testing_unpack::PinnedFixture {
 protected:
  // A part held by `count` pins spread along x in front of it.
  void Build(int count) {
    part = AddPart({0.0f, 0.5f, 0.0f});
    for (int i = 0; i < count; ++i)
      pins.push_back(AddPin(part, {-1.5f + 1.5f * static_cast<float>(i), 0.0f, -0.6f}));
  }
  // Taps the pin and runs until it has started to fall; returns the frame it fell in.
  uint64_t TapAndFinish(ToyPin& pin) {
    uint64_t fell = 0;
    const ListenerId id = pin.onDetached.AddListener([&] { fell = Time::frameCount(); });
    Tap(pin);
    EXPECT_TRUE(engine.RunUntil([&] { return fell != 0; }, 60));
    pin.onDetached.RemoveListener(id);
    return fell;
  }
  ToyPartPinned* part = nullptr;
  std::vector<ToyPin*> pins;
};

TEST_F(ToyPartPinnedTest, OutlinesItsOwnRenderersInBlueAndLeavesThePinsTheirs) {
  Build(2);
  SceneObject* extra = scene.CreateObject("Trim", &part->transform());
  extra->AddComponent<MeshRenderer>()->SetSharedMaterial(partMaterial);
  Arm();

  ASSERT_EQ(part->meshRenderers.size(), 4u) << "the part's, the pins' and the trim's";
  EXPECT_EQ(part->pinsNum, 2);
  EXPECT_TRUE(part->rb->isKinematic);
  for (const Ref<MeshRenderer>& r : part->meshRenderers) {
    const bool isPin = r->GetComponent<ToyPin>() != nullptr;
    EXPECT_NE(r->sharedMaterial(), isPin ? pinMaterial : partMaterial) << "own copies";
    EXPECT_EQ(r->sharedMaterial()->GetColor("_Color_Outline"),
              isPin ? kHighlight : Color(0.0f, 0.0f, 1.0f, 1.0f));
  }
}

TEST_F(ToyPartPinnedTest, DetachesOnceWhenItsLastPinHasFinishedWhateverTheTapOrder) {
  for (const std::array<int, 3> order : {std::array{0, 1, 2}, std::array{2, 0, 1}}) {
    SCOPED_TRACE(order[0]);
    pins.clear();
    Build(3);
    Arm();
    std::vector<uint64_t> partDetached;
    part->onDetach.AddListener([&] { partDetached.push_back(Time::frameCount()); });
    uint64_t lastFell = 0;
    for (int i : order) {
      EXPECT_TRUE(partDetached.empty());
      lastFell = TapAndFinish(*pins[static_cast<size_t>(i)]);
    }
    engine.Run(5);
    EXPECT_EQ(partDetached, (std::vector<uint64_t>{lastFell}))
        << "in the frame the third pin starts to fall";
    scene.Destroy(frame);
    engine.Step();
    frame = scene.CreateObject("Frame");
    frame->transform().SetPosition({0.0f, 0.0f, 6.0f});
    frame->SetActive(false);
  }
}

TEST_F(ToyPartPinnedTest, ATapLightsThePartAndItsDetachFadesTheLightOut) {
  Build(1);
  Arm();
  ASSERT_FALSE(light->object().activeSelf()) << "effect lights start off";
  Tap(*pins[0]);
  EXPECT_TRUE(light->object().activeSelf());
  const Vec3 at = part->transform().position();
  const Vec3 lit = light->transform().position();
  EXPECT_NEAR(Distance(lit, {at.x, at.y, at.z - 1.5f}), 0.0f, 1e-5f);

  // The pin's fall makes the part detach, which fades light 0 out (1 / 6 s).
  ASSERT_TRUE(engine.RunUntil([&] { return pins[0]->transform().parent() == nullptr; }, 60));
  EXPECT_TRUE(light->object().activeSelf());
  // From full intensity at 6 per second, with the fade in's last step still adding 2.
  EXPECT_TRUE(engine.RunUntil([&] { return !light->object().activeSelf(); }, 20));
}

TEST_F(ToyPartPinnedTest, ABlockedLightStaysOffButStillMoves) {
  Build(1);
  Arm();
  VFXLight::blocked = true;
  light->transform().SetPosition({9.0f, 9.0f, 9.0f});
  Tap(*pins[0]);
  EXPECT_FALSE(light->object().activeSelf());
  const Vec3 at = part->transform().position();
  EXPECT_NEAR(Distance(light->transform().position(), {at.x, at.y, at.z - 1.5f}), 0.0f, 1e-5f);
}

TEST_F(ToyPartPinnedTest, FlashesEveryRendererThenFallsAfterJustOverAFifthOfASecond) {
  Build(2);
  Arm();
  TapAndFinish(*pins[0]);  // this pin is already falling when the part detaches
  uint64_t detachFrame = 0, fellFrame = 0;
  Quat rotationAtDetach;
  part->onDetach.AddListener([&] { detachFrame = Time::frameCount(); });
  part->onDetached.AddListener([&] { fellFrame = Time::frameCount(); });
  uint64_t pinFell = 0;
  pins[1]->onDetached.AddListener([&] {
    pinFell = Time::frameCount();
    rotationAtDetach = part->transform().rotation();
  });
  Tap(*pins[1]);
  ASSERT_TRUE(engine.RunUntil([&] { return pinFell != 0; }, 60));

  // The first detach step: "_Progress" 3 on every surviving renderer, the fallen pin's too,
  // and no turn yet (the wiggle starts at sin 0).
  EXPECT_EQ(detachFrame, pinFell);
  for (const Ref<MeshRenderer>& r : part->meshRenderers) {
    ASSERT_TRUE(r);
    EXPECT_FLOAT_EQ(Progress(*r), 3.0f) << r->object().name();
  }
  EXPECT_EQ(part->transform().rotation(), rotationAtDetach);

  engine.Step();
  const float a = 2.0f / 60.0f - 1.0f;
  EXPECT_NEAR(Progress(*part->meshRenderers[0]), 3.0f * a * a, 1e-4f);
  ASSERT_TRUE(engine.RunUntil([&] { return fellFrame != 0; }, 30));
  EXPECT_EQ(fellFrame, detachFrame + 12) << "13 steps of 1/60 s pass 0.2 s";
  EXPECT_EQ(part->transform().parent(), nullptr);
  EXPECT_FALSE(part->rb->isKinematic);
  EXPECT_EQ(part->object().layer(), frame->layer()) << "it keeps its layer";
}

TEST_F(ToyPartPinnedTest, FromTapToAFallenPartAndBackOutOfTheScene) {
  Build(2);
  Arm();
  Ref<ToyPartPinned> partRef(part);
  Ref<ToyPin> pin0(pins[0]), pin1(pins[1]);

  // Tap, 0.5 s detach, fall: the part counts the pin out when it starts to fall.
  const uint64_t tap0 = Time::frameCount() + 1;
  const uint64_t fell0 = TapAndFinish(*pins[0]);
  EXPECT_EQ(fell0, tap0 + 29);
  EXPECT_EQ(part->pinsNum, 1);
  EXPECT_EQ(part->transform().parent(), &frame->transform());

  const uint64_t fell1 = TapAndFinish(*pins[1]);
  EXPECT_EQ(part->pinsNum, 0);
  uint64_t partFell = 0;
  part->onDetached.AddListener([&] { partFell = Time::frameCount(); });
  ASSERT_TRUE(engine.RunUntil([&] { return partFell != 0; }, 30));
  EXPECT_EQ(partFell, fell1 + 12);

  // Pushed back along its forward axis (towards the camera) and spun about it.
  const Vec3 forward = part->transform().forward();
  engine.Step();
  EXPECT_LT(Dot(part->rb->velocity, forward), -1.0f);
  EXPECT_GT(Dot(part->rb->angularVelocity, forward), 1.0f);

  // Each goes 180 frames after its own fall began, the frame object untouched.
  struct Gone {
    Ref<Component> ref;
    uint64_t fell;
  };
  const std::vector<Gone> all = {{pin0, fell0}, {pin1, fell1}, {partRef, partFell}};
  const uint64_t end = partFell + 180;
  while (Time::frameCount() < end) {
    engine.Step();
    for (const Gone& g : all)
      EXPECT_EQ(static_cast<bool>(g.ref), Time::frameCount() < g.fell + 179)
          << "frame " << Time::frameCount();
  }
  EXPECT_TRUE(frame->activeSelf());
}

TEST_F(ToyPartPinnedTest, APartWithoutPinsNeverDetaches) {
  part = AddPart({0.0f, 0.0f, 0.0f});
  Arm();
  int detaches = 0;
  part->onDetach.AddListener([&] { ++detaches; });
  engine.Run(120);
  EXPECT_EQ(detaches, 0);
  EXPECT_EQ(part->transform().parent(), &frame->transform());
}

TEST_F(ToyPartPinnedTest, ValidationListsEveryPinAmongItsDescendants) {
  Scene edit(false);
  SceneObject* p = edit.CreateObject("Part");
  auto* pp = p->AddComponent<ToyPartPinned>();
  SceneObject* holder = edit.CreateObject("Holder", &p->transform());
  auto* a = edit.CreateObject("A", &p->transform())->AddComponent<ToyPin>();
  auto* b = edit.CreateObject("B", &holder->transform())->AddComponent<ToyPin>();
  pp->pins.push_back(nullptr);
  pp->OnValidate();
  EXPECT_EQ(pp->pins, (std::vector<Ref<ToyPin>>{b, a}));
}

}  // namespace
}  // namespace tf
