// A taken part's flight into the model, the move to the next group when the group on display
// is complete, and the end of the stage: the model left under the main camera and onComplete
// raised once.
#include <gtest/gtest.h>

#include <vector>

#include "AssemblyFixture.h"

namespace tf::testing_assembly {
namespace {

class AttachTest : public AssemblyFixture {};

Color HighlightOf(const SceneObject& part) {
  return part.GetComponent<MeshRenderer>()->sharedMaterial()->GetColor("_HighlightColor");
}
float StrengthOf(const SceneObject& part) {
  return part.GetComponent<MeshRenderer>()->sharedMaterial()->GetFloat("_Highlight");
}

TEST_F(AttachTest, ATakenPartFliesIntoItsPoseGlowingThenWobblesAndSettles) {
  std::vector<PartPlan> plan = {PartPlan{}, PartPlan{{0}}, PartPlan{{0}}};
  plan[1].position = Vec3{0.2f, 0.4f, -0.1f};
  plan[1].rotation = Euler(0, 45, 10);
  Begin(Layout(plan));
  SettleGroup();
  SceneObject& part = Part(1)->object();
  DropOnZone(*Part(1));  // the release frame is the move's first frame

  // Halfway through the 0.25 s move: highlight colour 0 at full strength.
  engine.Run(7);
  EXPECT_EQ(HighlightOf(part), kHighlight0);
  EXPECT_NEAR(StrengthOf(part), 1.0f, 0.02f);
  // Halfway through the 0.2 s wobble: colour 1.
  engine.Run(8 + 6);
  EXPECT_EQ(HighlightOf(part), kHighlight1);
  EXPECT_GT(StrengthOf(part), 0.8f);
  EXPECT_LT(std::fabs(Dot(part.transform().localRotation(), plan[1].rotation)), 0.999999f)
      << "the wobble turns the part";

  engine.Run(10);
  EXPECT_EQ(part.transform().localRotation(), Normalized(plan[1].rotation));
  EXPECT_NEAR(Length(part.transform().localPosition() - plan[1].position), 0.0f, 0.05f);
  EXPECT_EQ(manager->remainInGroup, 1);
  // The attach pulse follows on the same material, in colour 0.
  engine.Run(2);
  EXPECT_EQ(HighlightOf(part), kHighlight0);
}

TEST_F(AttachTest, TheNextGroupComesWhenTheLaterOfTwoOverlappingAttachAnimationsEnds) {
  manager->groupSize = 2;
  Begin(FlatLayout(4));
  ASSERT_EQ(manager->groups.size(), 2u);
  SettleGroup();
  Ref<Transform> first = manager->groupRoots[0];
  Transform& second = *manager->groupRoots[1];

  DropOnZone(*Part(1));
  DropOnZone(*Part(2));  // four frames later, while the first is still on its way
  EXPECT_EQ(manager->remainInGroup, 2);

  int firstDone = -1, secondOn = -1;
  for (int frame = 1; frame <= 60 && secondOn < 0; ++frame) {
    engine.Step();
    if (firstDone < 0 && manager->remainInGroup == 1) firstDone = frame;
    if (second.object().activeSelf()) secondOn = frame;
  }
  ASSERT_GT(firstDone, 0);
  ASSERT_GT(secondOn, 0);
  EXPECT_EQ(secondOn - firstDone, 4) << "the group waits for the later animation";
  EXPECT_EQ(manager->activeGroup, 1);
  EXPECT_EQ(manager->remainInGroup, 2);
  EXPECT_FALSE(first) << "the emptied group's root is gone";
  EXPECT_NE(Part(3), nullptr);
  EXPECT_NE(Part(4), nullptr);
}

TEST_F(AttachTest, CompletionLeavesTheModelUnderTheMainCameraAndRaisesOnCompleteOnce) {
  Begin(FlatLayout(1));
  SettleGroup();
  ToyDropZone* zone = manager->dropZone();
  Ref<Transform> lastGroup = manager->groupRoots[0];
  const Vec3 zoneWorld = zone->transform().position();

  int completions = 0;
  Transform* parentSeen = nullptr;
  int activeGroupSeen = -1;
  bool groupGoing = false;
  ScopedConnection done = manager->onComplete.Connect([&] {
    ++completions;
    parentSeen = zone->transform().parent();
    activeGroupSeen = manager->activeGroup;
    groupGoing = lastGroup->object().destroyRequested();
  });

  DropOnZone(*Part(1));
  engine.Run(20);
  EXPECT_EQ(completions, 0) << "not before the last part has arrived";
  FinishAttach();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(parentSeen, &camera->transform());
  EXPECT_EQ(activeGroupSeen, 0);
  EXPECT_TRUE(groupGoing);
  EXPECT_FALSE(lastGroup);
  EXPECT_NEAR(Length(zone->transform().position() - zoneWorld), 0.0f, 1e-4f)
      << "the model keeps its place on screen";
  ASSERT_EQ(zone->transform().childCount(), 2) << "the stand and the part";
  engine.Run(120);
  EXPECT_EQ(completions, 1);
}

TEST_F(AttachTest, TheNextEnablingBuildsTheStageAgainWithItsOwnDropZone) {
  Begin(FlatLayout(1));
  SettleGroup();
  DropOnZone(*Part(1));
  FinishAttach();
  ToyDropZone* old = manager->dropZone();
  manager->SetEnabled(false);
  Begin(FlatLayout(2));
  ASSERT_NE(manager->dropZone(), old);
  engine.Step();
  EXPECT_EQ(ToyDropZone::self.get(), manager->dropZone());
  EXPECT_EQ(old->transform().parent(), &camera->transform()) << "the last model stays";
  SettleGroup();
  DropOnZone(*Part(2));
  EXPECT_EQ(Part(2), nullptr) << "taken by the new zone";
}

}  // namespace
}  // namespace tf::testing_assembly
