// The assembly effects: the staggered attach bursts and their clean-up, the highlight pulse and
// highlight writes, and the main-colour blend at its edges.
#include <gtest/gtest.h>

#include <vector>

#include "AssemblyFixture.h"

namespace tf::testing_assembly {
namespace {

class AssemblyVFXTest : public AssemblyFixture {
 protected:
  std::vector<ParticleSystem*> Bursts() const {
    std::vector<ParticleSystem*> out;
    for (ParticleSystem* ps : scene.FindObjectsOfType<ParticleSystem>())
      if (ps->object().name() == "Attach FX(Clone)") out.push_back(ps);
    return out;
  }
  std::shared_ptr<Material> target = Material::Create(partShader);
};

TEST_F(AssemblyVFXTest, BurstsAllAppearAtOnceAndStartATenthOfASecondAndAFrameApart) {
  vfx->targetMat = target;
  const std::vector<Vec3> points = {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}};
  vfx->PlayAttachVFX(points);
  std::vector<Ref<ParticleSystem>> bursts;
  for (ParticleSystem* ps : Bursts())
    bursts.push_back(ps);
  ASSERT_EQ(bursts.size(), 3u);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(bursts[i]->transform().position(), points[i]);
  EXPECT_TRUE(bursts[0]->isPlaying()) << "the first plays at once";
  EXPECT_FALSE(bursts[1]->isPlaying());

  std::vector<int> startedAt(3, 0);
  std::vector<int> goneAt(3, 0);
  for (int frame = 1; frame <= 90; ++frame) {
    engine.Step();
    for (size_t i = 0; i < 3; ++i) {
      if (bursts[i] && bursts[i]->isPlaying() && !startedAt[i]) startedAt[i] = frame;
      if (!bursts[i] && !goneAt[i]) goneAt[i] = frame;
    }
  }
  // 0.1 s is six frames at 60 per second, then one more frame.
  EXPECT_EQ(startedAt[0], 1);
  EXPECT_NEAR(startedAt[1], 7, 1);
  EXPECT_NEAR(startedAt[2] - startedAt[1], startedAt[1], 1);
  // Each goes when it has finished playing (a 0.25 s burst whose particles live 0.2 s), in
  // turn.
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(goneAt[i], startedAt[i] + 13);
    EXPECT_LE(goneAt[i], startedAt[i] + 17);
  }
  EXPECT_TRUE(Bursts().empty());
}

TEST_F(AssemblyVFXTest, WithoutPointsThePulseStillPlaysOnTheCurrentMaterialAndKeepsItsLastValue) {
  vfx->targetMat = target;
  vfx->PlayAttachVFX({});
  EXPECT_TRUE(Bursts().empty());
  EXPECT_EQ(target->GetColor("_HighlightColor"), kHighlight0);
  // A newer current material does not take the running pulse away.
  vfx->targetMat = Material::Create(partShader);
  engine.Run(29);  // time 0.5: the top of the pulse
  EXPECT_NEAR(target->GetFloat("_Highlight"), 1.0f, 2e-3f);
  engine.Run(40);
  const float last = target->GetFloat("_Highlight");
  EXPECT_GT(last, 0.0f) << "not reset to 0 after the last frame";
  EXPECT_LT(last, 0.15f);
  engine.Run(10);
  EXPECT_EQ(target->GetFloat("_Highlight"), last);
  EXPECT_EQ(vfx->targetMat->GetFloat("_Highlight"), 0.0f);
}

TEST_F(AssemblyVFXTest, AnimateMaterialWritesTheChosenHighlightColourAndStrength) {
  vfx->targetMat = target;
  vfx->AnimateMaterial(1, 0.4f);
  EXPECT_EQ(target->GetColor("_HighlightColor"), kHighlight1);
  EXPECT_EQ(target->GetFloat("_Highlight"), 0.4f);
  vfx->AnimateMaterial(0, 0.7f);
  EXPECT_EQ(target->GetColor("_HighlightColor"), kHighlight0);
  // A colour the list does not have: logged, nothing written.
  vfx->AnimateMaterial(2, 0.1f);
  EXPECT_EQ(target->GetFloat("_Highlight"), 0.7f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "highlightColors has no entry 2"));
}

TEST_F(AssemblyVFXTest, MainColourBlendsFromTheSavedColourToTheTargetAndStopsAtBothEnds) {
  const Color saved{0.2f, 0.4f, 0.6f, 0.5f};
  vfx->targetMat = target;
  vfx->savedColor = saved;
  struct Case {
    float time;
    Color expected;
  };
  const Color quarter = saved + (kTargetMain - saved) * 0.25f;
  for (const Case c : {Case{0.0f, saved}, Case{-1.0f, saved}, Case{0.25f, quarter},
                       Case{1.0f, kTargetMain}, Case{3.0f, kTargetMain}}) {
    SCOPED_TRACE(c.time);
    vfx->AnimateMaterialMainColor(c.time);
    const Color got = target->color();
    EXPECT_NEAR(got.r, c.expected.r, 1e-6f);
    EXPECT_NEAR(got.g, c.expected.g, 1e-6f);
    EXPECT_NEAR(got.b, c.expected.b, 1e-6f);
    EXPECT_NEAR(got.a, c.expected.a, 1e-6f) << "alpha blends too";
  }
}

TEST_F(AssemblyVFXTest, InitializeMakesTheMaterialTheCurrentOne) {
  vfx->Initialize(target);
  vfx->savedColor = colors::white;
  vfx->AnimateMaterialMainColor(1.0f);
  EXPECT_TRUE(Approximately(target->color(), kTargetMain));
}

}  // namespace
}  // namespace tf::testing_assembly
