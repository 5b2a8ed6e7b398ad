// A group's presentation: it slides in from the side, then each of its parts hops in turn with
// its colour blending towards the effects' target colour at the top of the hop.
#include <gtest/gtest.h>

#include <vector>

#include "AssemblyFixture.h"

namespace tf::testing_assembly {
namespace {

class GroupActivateTest : public AssemblyFixture {};

TEST_F(GroupActivateTest, TheGroupSlidesInFromTheSideThenItsPartsHopAQuarterSecondApart) {
  Begin(FlatLayout(4));
  Transform& group = *manager->groupRoots[0];
  const Vec3 target = kGroupsPos;  // the manager stands at the origin
  // The first step ran in the enabling call: the group is on and just off its start.
  EXPECT_TRUE(group.object().activeSelf());
  EXPECT_LT(group.position().x, target.x - 2.8f);

  int arrived = 0;
  for (int frame = 1; frame <= 60 && !arrived; ++frame) {
    const float before = group.position().x;
    engine.Step();
    if (group.position().x == before) arrived = frame;
  }
  EXPECT_NEAR(arrived, 33, 2) << "about 0.54 s";
  // It stops where its last slide frame put it, a few hundredths short: it is not snapped.
  EXPECT_NEAR(group.position().x, target.x, 0.08f);
  EXPECT_LT(group.position().x, target.x);

  // The wave: record each part's highest point and when it was reached.
  const int n = group.childCount();
  ASSERT_EQ(n, 4);
  std::vector<float> peak(4, 0.0f);
  std::vector<int> peakAt(4, 0);
  std::vector<Color> colourAtPeak(4);
  for (int frame = 1; frame <= 120; ++frame) {
    engine.Step();
    for (int s = 0; s < n; ++s) {
      const Transform& child = *group.GetChild(s);
      if (child.localPosition().y > peak[static_cast<size_t>(s)]) {
        peak[static_cast<size_t>(s)] = child.localPosition().y;
        peakAt[static_cast<size_t>(s)] = frame;
        colourAtPeak[static_cast<size_t>(s)] =
            child.object().GetComponent<MeshRenderer>()->sharedMaterial()->color();
      }
    }
  }
  for (int s = 0; s < n; ++s) {
    SCOPED_TRACE(s);
    EXPECT_NEAR(peak[static_cast<size_t>(s)], 0.25f, 0.01f);
    EXPECT_NEAR(colourAtPeak[static_cast<size_t>(s)].g,
                kPartColor.g + (kTargetMain.g - kPartColor.g) * (4 * peak[static_cast<size_t>(s)]),
                1e-3f);
    if (s > 0) {
      EXPECT_NEAR(peakAt[static_cast<size_t>(s)] - peakAt[static_cast<size_t>(s - 1)], 15, 1);
    }
    // Back down at the end of the wave, in the part's own colour again (nearly: the last
    // frame's values stay).
    EXPECT_LT(group.GetChild(s)->localPosition().y, 0.02f);
  }
  EXPECT_EQ(vfx->savedColor, kPartColor);
}

}  // namespace
}  // namespace tf::testing_assembly
