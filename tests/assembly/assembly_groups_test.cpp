// The assembly manager's set-up as a designer sees it: the parts cut into groups in the
// layout's order, each group's root and slot poses, the stand inside the drop zone, and what
// an unplayable layout or group size does.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "AssemblyFixture.h"
#include "app/Registration.h"
#include "engine/data/AssetStore.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"

namespace tf::testing_assembly {
namespace {

class AssemblyGroupsTest : public AssemblyFixture {};

std::vector<int32_t> IdsIn(const Transform& groupRoot) {
  std::vector<int32_t> ids;
  for (const Transform* child : groupRoot.children())
    if (const ToyPart* p = child->object().GetComponent<ToyPart>()) ids.push_back(p->id);
  return ids;
}

TEST_F(AssemblyGroupsTest, PartsAreCutIntoGroupsOfFourInTheLayoutsOrder) {
  struct Case {
    int parts;  // the stand included
    std::vector<std::vector<int32_t>> groups;
  };
  const std::vector<Case> cases = {
      {9, {{8, 6, 4, 2}, {1, 3, 5, 7}}},
      {10, {{9, 7, 5, 3}, {1, 2, 4, 6}, {8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parts);
    // An order that is not the index order, so each slot shows which entry it took.
    std::vector<int32_t> order;
    for (const auto& g : c.groups)
      order.insert(order.end(), g.begin(), g.end());
    manager->SetEnabled(false);
    Begin(FlatLayout(c.parts - 1, order));

    ASSERT_EQ(manager->groups.size(), c.groups.size());
    ASSERT_EQ(manager->groupRoots.size(), c.groups.size());
    EXPECT_EQ(manager->remainInGroup, 4);
    for (size_t g = 0; g < c.groups.size(); ++g) {
      SCOPED_TRACE(g);
      const Transform& root = *manager->groupRoots[g];
      EXPECT_EQ(root.object().name(), "Group " + std::to_string(g));
      EXPECT_EQ(root.parent(), &manager->transform());
      // The first group is already sliding in from the side.
      if (g > 0) {
        EXPECT_EQ(root.localPosition(), kGroupsPos);
      }
      EXPECT_EQ(manager->groups[g].size(), static_cast<int32_t>(c.groups[g].size()));
      EXPECT_TRUE(manager->groups[g].isValid());
      EXPECT_EQ(IdsIn(root), c.groups[g]);
      // Only the first group is on show.
      EXPECT_EQ(root.object().activeSelf(), g == 0);
    }
    // A lone part in a short last group sits at the group's centre.
    if (c.groups.back().size() == 1) {
      const Transform& last = *manager->groupRoots.back();
      EXPECT_EQ(last.GetChild(0)->localPosition(), (Vec3{0, 0, 0}));
    }
    engine.Step();  // the set-ups of this case go at the end of the frame with their groups
    for (const Ref<Transform>& root : manager->groupRoots)
      scene.Destroy(&root->object());
    engine.Step();
  }
}

TEST_F(AssemblyGroupsTest, SlotsOfAGroupOfFourSitOnACircleFacingOutwardsWithTheirUpNearTheGiven) {
  // Each slot takes the up of the layout's entry with the same index (parts 0..3 here), not
  // of the part that is offered in it.
  const std::vector<Vec3> ups = {{0, 1, 0}, {0.3f, 1, 0}, {0, 1, 0.5f}, {-0.4f, 1, 0.2f}};
  std::vector<PartPlan> plan(5, PartPlan{{0}});
  plan[0].parents.clear();
  for (size_t i = 0; i < ups.size(); ++i)
    plan[i].upInGroup = ups[i];
  Begin(Layout(plan));
  ASSERT_EQ(manager->groups.size(), 1u);
  const auto& slots = manager->groups[0].orientations;
  ASSERT_EQ(slots.size(), 4u);

  struct Expected {
    Vec3 pos;
    Vec3 forward;
  };
  const std::vector<Expected> expected = {
      {{0, 0, 0}, {0, 0, 1}},
      {{0.8227f, 0, -0.475f}, {0.866f, 0, -0.5f}},
      {{-0.8227f, 0, -0.475f}, {-0.866f, 0, -0.5f}},
      {{0, 0, 0.95f}, {0, 0, 1}},
  };
  for (size_t j = 0; j < slots.size(); ++j) {
    SCOPED_TRACE(j);
    const Vec3 pos = slots[j].pos;
    EXPECT_NEAR(pos.x, expected[j].pos.x, 1e-3f);
    EXPECT_NEAR(pos.y, expected[j].pos.y, 1e-3f);
    EXPECT_NEAR(pos.z, expected[j].pos.z, 1e-3f);
    const Vec3 forward = slots[j].rot * vec3::forward;
    EXPECT_GT(Dot(forward, expected[j].forward), 0.9999f) << "forward away from the centre";
    // The up axis is the given up made perpendicular to the forward axis.
    const Vec3 wanted = Normalized(ups[j] - forward * Dot(ups[j], forward));
    EXPECT_GT(Dot(slots[j].rot * vec3::up, wanted), 0.9999f);
    // The part in the slot stands in that pose under the group root.
    const Transform& inst = *manager->groupRoots[0]->GetChild(static_cast<int>(j));
    EXPECT_NEAR(Length(inst.localPosition() - pos), 0.0f, 1e-5f);
    EXPECT_GT(std::fabs(Dot(inst.localRotation(), slots[j].rot)), 0.99999f);
  }
}

TEST_F(AssemblyGroupsTest, OfferedPartsAreDraggableAndDrawWithTheirOwnCopyOfThePartMaterial) {
  Begin(FlatLayout(2));
  for (int32_t id : {1, 2}) {
    SCOPED_TRACE(id);
    ToyPart* part = Part(id);
    ASSERT_NE(part, nullptr);
    EXPECT_NE(part->GetComponent<CapsuleCollider>(), nullptr);
    const auto& mat = part->GetComponent<MeshRenderer>()->sharedMaterial();
    ASSERT_TRUE(mat);
    EXPECT_NE(mat, partMaterial);
    EXPECT_EQ(mat->color(), kPartColor);
  }
  EXPECT_NE(Part(1)->GetComponent<MeshRenderer>()->sharedMaterial(),
            Part(2)->GetComponent<MeshRenderer>()->sharedMaterial());
}

TEST_F(AssemblyGroupsTest, TheStandStandsInTheDropZoneAtTheLayoutsOrigin) {
  auto layout = FlatLayout(1);
  layout->rotation = Euler(0, 90, 0);
  Begin(layout);
  ToyDropZone* zone = manager->dropZone();
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->object().name(), "Drop Zone");
  EXPECT_EQ(zone->transform().parent(), &manager->transform());
  EXPECT_EQ(zone->transform().localPosition(), kZonePos);
  ASSERT_EQ(zone->transform().childCount(), 1);
  const Transform& stand = *zone->transform().GetChild(0);
  EXPECT_EQ(stand.object().name(), "Stand(Clone)");
  EXPECT_NE(stand.object().GetComponent<BoxCollider>(), nullptr);
  EXPECT_EQ(stand.object().GetComponent<ToyPart>(), nullptr) << "the stand is never offered";
  // The zone publishes its place on its first frame.
  engine.Step();
  EXPECT_EQ(ToyDropZone::self.get(), zone);
  EXPECT_NEAR(Length(ToyDropZone::Position() - kZonePos), 0.0f, 1e-6f);
  EXPECT_FALSE(ToyDropZone::IsDragging());
  EXPECT_EQ(zone->object().layer(), Layers::kIgnoreRaycast);
}

// --- Layouts and sizes the stage cannot be played with ---

TEST_F(AssemblyGroupsTest, AnUnplayableLayoutIsLoggedAndTheStageCompletesAtOnce) {
  struct Case {
    std::string what;
    std::function<void(ToyPartsAssembly&)> spoil;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {"only the stand",
       [](ToyPartsAssembly& l) {
         l.parts.resize(1);
         l.order.clear();
       },
       "the layout has 1 part(s)"},
      {"no parts",
       [](ToyPartsAssembly& l) {
         l.parts.clear();
         l.order.clear();
       },
       "the layout has 0 part(s)"},
      {"short order", [](ToyPartsAssembly& l) { l.order.pop_back(); },
       "order has 1 entries; the 2 parts to offer need one each"},
      {"order names no part", [](ToyPartsAssembly& l) { l.order[1] = 7; },
       "order[1] = 7 is not a part"},
      {"child names no part", [](ToyPartsAssembly& l) { l.parts[0].childsId.push_back(-1); },
       "parts[0].childsId[2] = -1 is not a part"},
      {"part without template", [](ToyPartsAssembly& l) { l.parts[2].prefab = TemplateRef{}; },
       "parts[2] has no template"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    auto layout = FlatLayout(2);
    c.spoil(*layout);
    int completions = 0;
    ScopedConnection done = manager->onComplete.Connect([&] { ++completions; });
    manager->SetEnabled(false);
    Begin(layout);
    EXPECT_EQ(completions, 1);
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("layout (made in code)"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
    EXPECT_EQ(manager->dropZone(), nullptr);
  }
}

TEST_F(AssemblyGroupsTest, AnOfferedPartThatCanNeverBeAttachedIsWarnedAbout) {
  // Parts 1 and 2 attach onto each other only: neither can ever be taken.
  std::vector<PartPlan> plan = {PartPlan{}, PartPlan{{2}}, PartPlan{{1}}, PartPlan{{0}}};
  Begin(Layout(plan));
  const std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("parts[1] can never be attached"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("parts[2] can never be attached"), std::string::npos) << warnings[1];
  EXPECT_NE(warnings[0].find("group 0 cannot be finished"), std::string::npos) << warnings[0];
  EXPECT_FALSE(manager->groups.empty()) << "the stage is still offered";
}

TEST_F(AssemblyGroupsTest, ManyPartsThatCanNeverBeAttachedAreNamedFiveAndCounted) {
  // Parts 1 to 12 attach onto each other in a ring, never onto the stand: an unresolved layout
  // can have a problem per part, and the log names the first few only.
  std::vector<PartPlan> plan(13);
  for (int32_t i = 1; i <= 12; ++i)
    plan[static_cast<size_t>(i)].parents = {i % 12 + 1};
  Begin(Layout(plan));
  const std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 6u);
  for (size_t k = 0; k < 5; ++k) {
    EXPECT_NE(warnings[k].find("parts[" + std::to_string(k + 1) + "] can never be attached"),
              std::string::npos)
        << warnings[k];
  }
  EXPECT_NE(warnings[5].find("layout (made in code): 7 more parts can never be attached"),
            std::string::npos)
      << warnings[5];
}

TEST_F(AssemblyGroupsTest, NoLayoutAtAllAlsoLetsTheLevelGoOn) {
  int completions = 0;
  ScopedConnection done = manager->onComplete.Connect([&] { ++completions; });
  Begin(nullptr);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no parts layout; the assembly stage is skipped"));
}

TEST_F(AssemblyGroupsTest, AGroupSizeBelowTwoSetByCodeSkipsTheStage) {
  for (int32_t size : {1, 0, -3}) {
    SCOPED_TRACE(size);
    log.Clear();
    manager->SetEnabled(false);
    manager->groupSize = size;
    int completions = 0;
    ScopedConnection done = manager->onComplete.Connect([&] { ++completions; });
    Begin(FlatLayout(3));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "groupSize is " + std::to_string(size)));
    EXPECT_TRUE(manager->groups.empty());
  }
}

TEST(AssemblyManagerData, AGroupSizeBelowTwoIsRefusedAtLoadNamingTheFileAndField) {
  RegisterAllComponents();
  const AssetStore assets(DefaultAssetsRoot());
  LogCapture log;
  Scene scene(false);
  const LoadResult loaded = LoadSceneText(scene, assets, R"({"objects": [
      {"id": "m", "name": "Assembly Manager", "components": [
        {"type": "AssemblyManager", "id": "m.am", "fields": {"groupSize": 1}}]}]})",
                                          "stage.json");
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.error.find("stage.json"), std::string::npos) << loaded.error;
  EXPECT_NE(loaded.error.find("groupSize"), std::string::npos) << loaded.error;
}

}  // namespace
}  // namespace tf::testing_assembly
