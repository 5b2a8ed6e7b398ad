// Engine invariants a checked build stops on: a component handle read as another type, and an
// enabled-list member whose slot no longer points back at it.
#include <gtest/gtest.h>

#include <vector>

#include "core/Assert.h"
#include "engine/loop/Engine.h"
#include "engine/render/EnabledList.h"

namespace tf {
namespace {

constexpr bool kChecksOn = kInvariantChecksOn;

class EngineInvariantDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the checks the broken calls would not stop the process, and every EXPECT_DEATH would
    // fail.
    if (!kChecksOn) GTEST_SKIP() << "invariant checks are compiled out of this build";
    // This style runs each death test in a newly started process instead of only forking, which
    // suits a program that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

struct Apple : Component {};
struct Pear : Component {};

TEST_F(EngineInvariantDeathTest, RefToAComponentOfAnotherTypeStops) {
  Engine engine;
  SceneObject* o = engine.scene().CreateObject("Fruit");
  Apple* apple = o->AddComponent<Apple>();
  EXPECT_EQ(Ref<Apple>::FromId(apple->handle()).get(), apple);
  // Making the mismatched reference is allowed. The type is checked when get() resolves it.
  const Ref<Pear> wrong = Ref<Pear>::FromId(apple->handle());
  EXPECT_DEATH(static_cast<void>(wrong.get()), "Ref resolved to a component of another type");
}

struct Member {
  int slot = -1;
};
using Members = EnabledList<Member, &Member::slot>;

TEST_F(EngineInvariantDeathTest, EnabledListMemberWithABrokenSlotStops) {
  Member a, b;
  Members members;
  members.Add(a);
  members.Add(b);
  struct Case {
    int slot;
    const char* failure;
  } cases[] = {
      {1, "enabled-list slot does not point back at its member"},
      {2, "enabled-list slot out of range"},
  };
  for (const Case& c : cases) {
    a.slot = c.slot;
    EXPECT_DEATH(members.Remove(a), c.failure) << "slot " << c.slot;
    EXPECT_DEATH(members.Add(a), c.failure) << "slot " << c.slot;
  }
  a.slot = 0;
  members.Remove(a);
  members.Remove(b);
  EXPECT_TRUE(members.empty());
  EXPECT_EQ(b.slot, -1);
}

// A member of one list carries a slot that means nothing to another: the other list stops
// instead of erasing its own entry at that place.
TEST_F(EngineInvariantDeathTest, EnabledListMemberOfAnotherListStops) {
  Member a, b, c;
  Members mine, other;
  mine.Add(a);
  mine.Add(b);
  other.Add(c);
  EXPECT_DEATH(other.Remove(b), "enabled-list slot out of range");
  EXPECT_DEATH(other.Remove(a), "enabled-list slot does not point back at its member");
  other.Remove(c);
  EXPECT_TRUE(other.empty());
  EXPECT_EQ(mine.items(), (std::vector<Member*>{&a, &b}));
}

}  // namespace
}  // namespace tf
