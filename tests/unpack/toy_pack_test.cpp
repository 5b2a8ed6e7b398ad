// The toy pack's intro as a player sees it: the pack flies in, wobbles, opens while it hops,
// tips over and flies out while the frame slides out of it and is switched on; then the pack
// hides. Timings are at the headless 60 frames per second.
#include <gtest/gtest.h>

#include "core/Log.h"
#include "engine/animation/Animator.h"
#include "engine/loop/Engine.h"
#include "engine/time/Time.h"
#include "unpack/ToyPack.h"
#include "unpack/ToyPartsFrame.h"

namespace tf {
namespace {

constexpr Vec3 kPackPos{0, 1, 2};
constexpr Vec3 kIntroPos{0, 5, 2};
constexpr Vec3 kEndPos{-4, 1, 2};
constexpr Vec3 kFramePos{0, 0.75f, 0};      // the frame's own local position
constexpr Vec3 kFrameFrom{0, -0.4f, 0.3f};  // where it slides out from
constexpr Vec3 kFrameScaleFrom{0.15f, 0.15f, 0.15f};

class PackTest : public ::testing::Test {
 protected:
  PackTest() {
    SceneObject* root = scene.CreateObject("Game");
    frameObj = scene.CreateObject("Frame(Clone)", &root->transform());
    frameObj->transform().SetLocalPosition(kFramePos);
    frame = frameObj->AddComponent<ToyPartsFrame>();
    frameObj->SetActive(false);

    // Built inactive and filled in as scene data is, then created.
    SceneObject* packObj = scene.CreateObject("Toy Pack");
    packObj->SetActive(false);
    packObj->transform().SetPosition(kPackPos);
    animator = packObj->AddComponent<Animator>();
    pack = packObj->AddComponent<ToyPack>();
    pack->animator = animator;
    pack->introPosOffset = kIntroPos;
    pack->endPosOffset = kEndPos;
    pack->framePosOffset = kFrameFrom;
    pack->frameScaleOffset = kFrameScaleFrom;
    pack->introRotOffset = Euler(0, 120, 35);
    packObj->SetActive(true);
    engine.Step();
  }

  LogCapture log;  // the bare frame has no shader bundle for the full-screen effect
  Engine engine;
  Scene& scene = engine.scene();
  SceneObject* frameObj = nullptr;
  ToyPartsFrame* frame = nullptr;
  Animator* animator = nullptr;
  ToyPack* pack = nullptr;
};

TEST_F(PackTest, AnimatorIsOffUntilTheWobbleIsOver) {
  EXPECT_FALSE(animator->enabled());
}

TEST_F(PackTest, FirstStepTurnsThePackAboutHalfwayAtOnce) {
  const Quat start = pack->introRotOffset, target = pack->transform().rotation();
  pack->Initialize(frame);
  EXPECT_FALSE(frameObj->activeSelf());
  // u = t + 0.5 (2t - 1)^2 with t = 1.2 / 60: about 0.48 of the turn.
  const float turned = Angle(start, pack->transform().rotation()) / Angle(start, target);
  EXPECT_NEAR(turned, 0.48f, 0.01f);
}

TEST_F(PackTest, PhasesFollowEachOtherAtTheirTimingsAndTheFrameComesOnInPhaseFive) {
  pack->Initialize(frame);
  const uint64_t begin = Time::frameCount();  // the first step ran in this frame
  uint64_t opened = 0, slideStart = 0, frameOn = 0, hidden = 0;
  Vec3 lastPosBeforeOpen{0.0f};
  Vec3 firstSlidePos{0.0f};
  while (!hidden && Time::frameCount() < begin + 600) {
    const Vec3 before = pack->transform().position();
    engine.Step();
    const uint64_t f = Time::frameCount();
    if (!opened && animator->enabled()) {
      opened = f;
      lastPosBeforeOpen = before;
      // The hop's first step puts the pack exactly where the intro began.
      EXPECT_EQ(pack->transform().position(), kPackPos);
    }
    if (!slideStart && frameObj->transform().localPosition() != kFramePos) {
      slideStart = f;
      firstSlidePos = frameObj->transform().localPosition();
    }
    if (!frameOn && frameObj->activeSelf()) frameOn = f;
    if (!pack->object().activeSelf()) hidden = f;
  }
  // Phase 1 about 0.83 s (50 frames), phase 2 46 frames: the lid opens after about 96 frames.
  EXPECT_NEAR(static_cast<double>(opened - begin), 96.0, 1.5);
  // The flight in did not snap the pack onto its place.
  EXPECT_NE(lastPosBeforeOpen, kPackPos);
  // Phase 3 1 s, phase 4 0.5 s: the frame starts to slide 90 frames after the lid opened.
  EXPECT_NEAR(static_cast<double>(slideStart - opened), 90.0, 1.5);
  // Phase 5's first step: frameFrom + (framePos - frameFrom) x (delta + 0.1).
  const Vec3 expected = kFrameFrom + (kFramePos - kFrameFrom) * (1.0f / 60.0f + 0.1f);
  EXPECT_NEAR(firstSlidePos.y, expected.y, 1e-5f);
  EXPECT_NEAR(firstSlidePos.z, expected.z, 1e-5f);
  // The frame is switched on in the first step past t = 0.2, the 10th of phase 5, and the
  // phase ends after 29 frames with the pack hidden.
  EXPECT_EQ(frameOn - slideStart, 9u);
  EXPECT_EQ(hidden - slideStart, 28u);
  // Back where it started, on its side, hidden; the frame keeps its last slide values.
  EXPECT_EQ(pack->transform().position(), kPackPos);
  EXPECT_LT(Angle(pack->transform().rotation(), Euler(0, 0, -90)), 0.01f);
  EXPECT_TRUE(frameObj->activeSelf());
  EXPECT_NEAR(frameObj->transform().localPosition().y, kFramePos.y, 1e-5f);
  EXPECT_LT(frameObj->transform().localScale().x, 1.0f);
  EXPECT_GT(frameObj->transform().localScale().x, 0.9f);
}

TEST_F(PackTest, WithoutAFrameNothingStarts) {
  const Vec3 pos = pack->transform().position();
  pack->Initialize(nullptr);
  engine.Run(120);
  EXPECT_EQ(pack->transform().position(), pos);
  EXPECT_FALSE(animator->enabled());
}

}  // namespace
}  // namespace tf
