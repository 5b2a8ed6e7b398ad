// DroppablePart: held still until onDetach, then the detach animation, the fall with its push
// and spin, and destruction when the fall timer runs out.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "unpack/DroppablePart.h"

namespace tf {
namespace {

// A detachable object whose detach animation lasts `detachFrames` polls; it records each poll
// and the destroyed callbacks.
class ProbePart : public DroppablePart {
 public:
  int detachFrames = 1;
  std::vector<uint64_t> polls;  // frame of each Detach call
  // Each destroyed callback appends its number and the frame it ran in; outlives the part.
  std::vector<std::pair<int, uint64_t>>* destroyedLog = nullptr;

 protected:
  void Start() override {
    DroppablePart::Start();
    AddOnDestroyed([this] { Note(1); });
    const auto removed = AddOnDestroyed([this] { Note(99); });
    AddOnDestroyed([this] { Note(2); });
    RemoveOnDestroyed(removed);
  }
  bool Detach() override {
    polls.push_back(Time::frameCount());
    return static_cast<int>(polls.size()) >= detachFrames;
  }

 private:
  void Note(int n) {
    // Still there: destruction is asked for after the callbacks.
    EXPECT_FALSE(object().destroyRequested());
    if (destroyedLog) destroyedLog->push_back({n, Time::frameCount()});
  }
};

// Raises a part's onDetach from its per-frame work on the frame asked for.
class Trigger : public Component {
 public:
  Ref<DroppablePart> target;
  int raises = 0;
  void Update() override {
    for (; raises > 0; --raises)
      if (target) target->onDetach.Invoke();
  }
};

struct Rig {
  explicit Rig(double frameDelta = 1.0 / 60.0)
      : engine(EngineConfig{.fixedFrameDelta = frameDelta}) {
    AttachPhysics(engine);
    holder = engine.scene().CreateObject("Holder");
    holder->transform().SetPosition({1.0f, 2.0f, 3.0f});
    SceneObject* o = engine.scene().CreateObject("Part", &holder->transform());
    o->transform().SetLocalPosition({0.5f, 0.0f, 0.0f});
    // Turned so that its forward axis is world +x.
    o->transform().SetRotation(Euler({0.0f, 90.0f, 0.0f}));
    body = o->AddComponent<Rigidbody>();
    body->useGravity = false;
    part = o->AddComponent<ProbePart>();
    part->destroyedLog = &destroyedLog;
    trigger = engine.scene().CreateObject("Trigger")->AddComponent<Trigger>();
    trigger->target = part;
    engine.Step();
  }
  // Raises onDetach inside the next frame and returns that frame's number.
  uint64_t RaiseInNextFrame(int times = 1) {
    trigger->raises = times;
    engine.Step();
    return Time::frameCount();
  }
  Engine engine;
  SceneObject* holder = nullptr;
  Rigidbody* body = nullptr;
  ProbePart* part = nullptr;
  std::vector<std::pair<int, uint64_t>> destroyedLog;
  Trigger* trigger = nullptr;
};

TEST(DroppablePartTest, IsHeldStillOnItsParentUntilItDetaches) {
  Rig rig;
  EXPECT_EQ(rig.part->rb.get(), rig.body);
  EXPECT_TRUE(rig.body->isKinematic);
  rig.engine.Run(10);
  EXPECT_EQ(rig.part->transform().parent(), &rig.holder->transform());
  EXPECT_TRUE(rig.part->polls.empty()) << "nothing polls the detach before onDetach";
}

TEST(DroppablePartTest, PollsDetachFromTheRaisingFrameOnceAFrameThenFalls) {
  Rig rig;
  rig.part->detachFrames = 4;
  std::vector<uint64_t> detached;
  rig.part->onDetached.AddListener([&] {
    detached.push_back(Time::frameCount());
    // Listeners see the object already let go.
    EXPECT_EQ(rig.part->transform().parent(), nullptr);
    EXPECT_FALSE(rig.body->isKinematic);
  });
  const uint64_t raised = rig.RaiseInNextFrame();
  rig.engine.Run(5);
  EXPECT_EQ(rig.part->polls, (std::vector<uint64_t>{raised, raised + 1, raised + 2, raised + 3}));
  EXPECT_EQ(detached, (std::vector<uint64_t>{raised + 3}));
}

TEST(DroppablePartTest, BaseDetachFallsAndReportsInTheRaisingFrame) {
  Engine engine;
  AttachPhysics(engine);
  SceneObject* o = engine.scene().CreateObject("Plain");
  o->AddComponent<Rigidbody>();
  auto* part = o->AddComponent<DroppablePart>();
  auto* trigger = engine.scene().CreateObject("Trigger")->AddComponent<Trigger>();
  trigger->target = part;
  engine.Step();
  uint64_t detachedAt = 0;
  part->onDetached.AddListener([&] { detachedAt = Time::frameCount(); });
  trigger->raises = 1;
  engine.Step();
  EXPECT_EQ(detachedAt, Time::frameCount());
  EXPECT_FALSE(part->rb->isKinematic);
}

TEST(DroppablePartTest, FallKeepsTheWorldPoseAndPushesBackAlongForwardWithASpinAboutIt) {
  Rig rig;
  const Vec3 worldBefore = rig.part->transform().position();
  const Vec3 forward = rig.part->transform().forward();
  rig.RaiseInNextFrame();
  EXPECT_EQ(rig.part->transform().parent(), nullptr);
  EXPECT_NEAR(Distance(rig.part->transform().position(), worldBefore), 0.0f, 1e-4f);
  rig.engine.Step();  // the push and the spin act during one fixed step

  // -100 along forward for one 0.02 s step on a 1 kg body: 2 units per second backwards.
  const Vec3 v = rig.body->velocity;
  EXPECT_NEAR(Dot(v, forward), -2.0f, 1e-3f);
  EXPECT_NEAR(Length(v - Dot(v, forward) * forward), 0.0f, 1e-3f);
  // 100 about the object's own forward axis, for one step.
  const Vec3 w = rig.body->angularVelocity;
  EXPECT_GT(Dot(w, forward), 1.0f);
  EXPECT_NEAR(Length(w - Dot(w, forward) * forward), 0.0f, 1e-3f);

  // Once only: later steps add nothing (no drag, no gravity).
  const float speed = Length(rig.body->velocity);
  rig.engine.Run(5);
  EXPECT_NEAR(Length(rig.body->velocity), speed, 1e-4f);
}

TEST(DroppablePartTest, IsDestroyedOnTheExactFrameThreeSecondsIntoTheFall) {
  struct Case {
    double fps;
    int steps;  // countdown steps, the falling frame included
  };
  for (const Case c : {Case{60.0, 180}, Case{30.0, 90}, Case{50.0, 150}, Case{144.0, 432}}) {
    SCOPED_TRACE(c.fps);
    Rig rig(1.0 / c.fps);
    const uint64_t fell = rig.RaiseInNextFrame();  // countdown step 1
    Ref<ProbePart> ref(rig.part);
    rig.engine.Run(c.steps - 2);
    ASSERT_TRUE(ref) << "still falling before its last step";
    EXPECT_TRUE(rig.destroyedLog.empty());
    rig.engine.Step();  // the last step
    EXPECT_FALSE(ref);
    const uint64_t last = fell + static_cast<uint64_t>(c.steps) - 1;
    using Entry = std::pair<int, uint64_t>;
    EXPECT_EQ(rig.destroyedLog, (std::vector<Entry>{{1, last}, {2, last}}))
        << "the callbacks run once, in the order added, in the frame the object goes";
  }
}

TEST(DroppablePartTest, EachRaiseStartsItsOwnFall) {
  Rig rig;
  int detached = 0;
  rig.part->onDetached.AddListener([&] { ++detached; });
  rig.RaiseInNextFrame(2);
  EXPECT_EQ(detached, 2);
  Ref<ProbePart> ref(rig.part);
  // Two countdowns on one timer: gone after half the time.
  rig.engine.Run(88);
  EXPECT_TRUE(ref);
  rig.engine.Step();
  EXPECT_FALSE(ref);
}

TEST(DroppablePartTest, GoingWithItsParentBeforeTheFallReportsNothing) {
  Rig rig;
  rig.part->detachFrames = 1000;  // still detaching when the parent goes
  int detached = 0;
  rig.part->onDetached.AddListener([&] { ++detached; });
  rig.RaiseInNextFrame();
  Ref<ProbePart> ref(rig.part);
  rig.engine.scene().Destroy(rig.holder);
  rig.engine.Step();
  EXPECT_FALSE(ref);
  rig.engine.Run(3);
  EXPECT_EQ(detached, 0);
  EXPECT_TRUE(rig.destroyedLog.empty());
}

}  // namespace
}  // namespace tf
