// Dragging parts onto the drop zone: the drop rule (a part is taken once a part it attaches
// onto is in place), the order of events in the release frame, the flight back of a refused
// part, and drops by mouse and by touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "AssemblyFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Layers.h"

namespace tf::testing_assembly {
namespace {

class DropTest : public AssemblyFixture {};

bool InModel(const AssemblyManager& m, const ToyPart* part, const SceneObject& obj) {
  return part == nullptr && obj.transform().parent() == &m.dropZone()->transform();
}

// Parts 1 and 2 attach onto the stand, 3 onto both 1 and 2, 4 onto 3.
std::vector<PartPlan> TwoParentPlan() {
  return {PartPlan{}, PartPlan{{0}}, PartPlan{{0}}, PartPlan{{1, 2}}, PartPlan{{3}}};
}

TEST_F(DropTest, APartIsTakenOnlyOnceAPartItAttachesOntoIsInPlace) {
  Begin(Layout(TwoParentPlan()));
  SettleGroup();
  EXPECT_TRUE(manager->IsOpen(1));
  EXPECT_TRUE(manager->IsOpen(2));
  EXPECT_FALSE(manager->IsOpen(3));

  // Part 3 before either of its parents: refused, and nothing opens or closes.
  Ref<ToyPart> three = Part(3);
  SceneObject& threeObj = three->object();
  DropOnZone(*three);
  engine.Step();
  EXPECT_TRUE(three) << "a refused part stays draggable";
  EXPECT_EQ(threeObj.transform().parent(), manager->groupRoots[0].get());
  EXPECT_TRUE(manager->IsOpen(1));
  EXPECT_FALSE(manager->IsOpen(3));
  engine.Run(40);  // its flight back

  // Part 2, one of 3's two parents: taken; 3 opens at once, 2 closes.
  Ref<ToyPart> two = Part(2);
  SceneObject& twoObj = two->object();
  DropOnZone(*two);
  engine.Step();
  EXPECT_TRUE(InModel(*manager, two.get(), twoObj));
  EXPECT_FALSE(manager->IsOpen(2));
  EXPECT_TRUE(manager->IsOpen(3));
  EXPECT_TRUE(manager->IsOpen(1)) << "the other parent is still to be placed";
  FinishAttach();

  // Now part 3 is taken though its other parent is not in place.
  DropOnZone(*Part(3));
  engine.Step();
  EXPECT_TRUE(InModel(*manager, Part(3), threeObj));
  EXPECT_TRUE(manager->IsOpen(4));
  EXPECT_EQ(log.Count("Drop not accepted"), 1u);
}

TEST_F(DropTest, TheAttachParticlesGoOnTheStandNearestThePartsPlace) {
  std::vector<PartPlan> plan = {PartPlan{}, PartPlan{{0}, Vec3{2.0f, 0.5f, 0.0f}}};
  Begin(Layout(plan));
  SettleGroup();
  const BoxCollider* stand =
      manager->dropZone()->transform().GetChild(0)->object().GetComponent<BoxCollider>();
  ASSERT_NE(stand, nullptr);
  const Vec3 expected =
      stand->ClosestPoint(manager->dropZone()->transform().TransformPoint(plan[1].position));
  DropOnZone(*Part(1));
  FinishAttach();
  // The burst plays where the part met the stand: on the stand's edge towards the part.
  std::vector<ParticleSystem*> bursts;
  for (ParticleSystem* ps : scene.FindObjectsOfType<ParticleSystem>())
    if (ps->object().name() == "Attach FX(Clone)") bursts.push_back(ps);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_NEAR(Length(bursts[0]->transform().position() - expected), 0.0f, 1e-5f);
  EXPECT_NEAR(expected.x, 0.5f, 1e-5f);
}

// The release frame runs the part's release handler (droppedPart set), then the zone's check
// with the drop handler (the part taken, droppedPart cleared), then, at the end of the frame,
// the part's own step (its ToyPart removed, dragging over).
TEST_F(DropTest, TheReleaseFrameRunsTheReleaseThenTheDropHandlerThenThePartsEndOfFrameStep) {
  Begin(FlatLayout(2));
  SettleGroup();
  Ref<ToyPart> part = Part(1);
  SceneObject& obj = part->object();

  struct Seen {
    bool called = false;
    bool droppedCleared = false;
    bool accepted = false;
    bool stillDraggable = false;
    bool dragging = false;
    Transform* parent = nullptr;
  } seen;
  // Added after the manager's handler, so it runs right after it, in the zone's check.
  ScopedConnection after = manager->dropZone()->onMouseUp.Connect([&] {
    seen.called = true;
    seen.droppedCleared = !AssemblyManager::droppedPart;
    seen.accepted = part && part->dropAccepted;
    seen.stillDraggable = static_cast<bool>(part);
    seen.dragging = ToyDropZone::IsDragging();
    seen.parent = obj.transform().parent();
  });

  Feed(PointerEvent::Kind::Down, ScreenPointOf(obj.transform().position()));
  engine.Step();
  EXPECT_EQ(obj.layer(), Layers::kIgnoreRaycast) << "pressed, the pointer's ray passes it";
  Feed(PointerEvent::Kind::Move, ScreenPointOf(kOverZone));
  engine.Step();
  EXPECT_TRUE(ToyDropZone::IsDragging());
  EXPECT_EQ(manager->dropZone()->object().layer(), Layers::kDefault);
  EXPECT_NEAR(Length(obj.transform().position() - kOverZone), 0.0f, 1e-3f)
      << "the part follows the pointer in its vertical plane";
  engine.Step();
  EXPECT_TRUE(manager->dropZone()->hover());
  EXPECT_FALSE(seen.called);
  Feed(PointerEvent::Kind::Up, ScreenPointOf(kOverZone));
  engine.Step();

  ASSERT_TRUE(seen.called);
  EXPECT_TRUE(seen.droppedCleared);
  EXPECT_TRUE(seen.accepted);
  EXPECT_TRUE(seen.stillDraggable) << "the part's own step comes at the end of the frame";
  EXPECT_TRUE(seen.dragging);
  EXPECT_EQ(seen.parent, &manager->dropZone()->transform());
  // After the frame: the part has lost its ToyPart and dragging is over.
  EXPECT_FALSE(part);
  EXPECT_FALSE(ToyDropZone::IsDragging());
  EXPECT_EQ(manager->dropZone()->object().layer(), Layers::kIgnoreRaycast);
  EXPECT_EQ(obj.layer(), Layers::kDefault);
  EXPECT_EQ(log.Count("Drop not accepted"), 0u);
}

TEST_F(DropTest, ARefusedPartHopsAndSpinsBackToWhereItWasPickedUpInAboutHalfASecond) {
  Begin(Layout(TwoParentPlan()));
  SettleGroup();
  Ref<ToyPart> part = Part(3);
  Transform& tf = part->transform();
  const Vec3 home = tf.position();
  const Quat homeRot = tf.rotation();

  // Pressed and released where it is, without a drag: nothing reaches the zone.
  Feed(PointerEvent::Kind::Down, ScreenPointOf(home));
  engine.Step();
  Feed(PointerEvent::Kind::Up, ScreenPointOf(home));
  engine.Step();
  EXPECT_EQ(AssemblyManager::droppedPart.get(), part.get()) << "handed over, not taken";
  EXPECT_EQ(log.Count("Drop not accepted"), 1u);

  float highest = 0.0f;
  bool turned = false;
  int frames = 0;
  while (frames < 60 && (Length(tf.position() - home) > 0 || Dot(tf.rotation(), homeRot) < 1)) {
    engine.Step();
    ++frames;
    highest = std::max(highest, tf.position().y - home.y);
    turned = turned || std::fabs(Dot(tf.rotation(), homeRot)) < 0.9999f;
  }
  // t runs to 1.1 at 2 per second: 33 frames at 60 per second.
  EXPECT_NEAR(frames, 33, 1);
  EXPECT_NEAR(highest, 16.0f / 27.0f, 0.02f) << "a hop of the lifted part on its way back";
  EXPECT_TRUE(turned);
  EXPECT_EQ(tf.position(), home);
  EXPECT_EQ(tf.rotation(), homeRot);
  EXPECT_FALSE(AssemblyManager::droppedPart);
  EXPECT_FALSE(ToyDropZone::IsDragging());
  EXPECT_TRUE(part) << "it can be dragged again";
  EXPECT_EQ(log.Count("Drop not accepted"), 1u);
}

TEST_F(DropTest, ARefusedDropOverTheZoneFliesBackFromWhereItWasLetGo) {
  Begin(Layout(TwoParentPlan()));
  SettleGroup();
  Transform& tf = Part(4)->transform();
  const Vec3 home = tf.position();
  DropOnZone(*Part(4));
  EXPECT_NEAR(Length(tf.position() - kOverZone), 0.0f, 1e-3f);
  engine.Run(15);
  EXPECT_GT(Length(tf.position() - kOverZone), 0.5f);
  EXPECT_LT(Length(tf.position() - home), Length(kOverZone - home));
  engine.Run(25);
  EXPECT_EQ(tf.position(), home);
  EXPECT_EQ(log.Count("Drop not accepted"), 1u);
}

TEST_F(DropTest, AReleaseAwayFromTheZoneIsRefused) {
  Begin(FlatLayout(2));
  SettleGroup();
  Ref<ToyPart> part = Part(1);
  DragTo(*part, Vec3{-3.0f, 3.0f, 2.0f});
  engine.Run(40);
  EXPECT_TRUE(part);
  EXPECT_TRUE(manager->IsOpen(1));
  EXPECT_EQ(log.Count("Drop not accepted"), 1u);
}

// The zone reads touches only; a mouse's held left button is reported as touch 0, so a mouse
// player drops parts the same way.
class DropBySourceTest : public AssemblyFixture,
                         public ::testing::WithParamInterface<PointerEvent::Source> {};

TEST_P(DropBySourceTest, ADragOntoTheZoneIsTaken) {
  source = GetParam();
  Begin(FlatLayout(2));
  SettleGroup();
  Ref<ToyPart> part = Part(2);
  SceneObject& obj = part->object();
  DropOnZone(*part);
  EXPECT_FALSE(part);
  EXPECT_EQ(obj.transform().parent(), &manager->dropZone()->transform());
  EXPECT_EQ(log.Count("Drop not accepted"), 0u);
  EXPECT_EQ(manager->remainInGroup, 2) << "counted out when it has arrived";
  FinishAttach();
  EXPECT_EQ(manager->remainInGroup, 1);
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, DropBySourceTest,
                         ::testing::Values(PointerEvent::Source::Mouse,
                                           PointerEvent::Source::Touch));

}  // namespace
}  // namespace tf::testing_assembly
