// Engine invariants a checked build stops on: a component handle read as another type, and an
// enabled-list member whose slot no longer points back at it.
#include <gtest/gtest.h>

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
  // The members take slots 0 and 1. For a, slot 1 is in range but holds b, and slot 2 is just past
  // the end, so each case reaches a different check.
  Member a, b;
  Members::Add(a);
  Members::Add(b);
  struct Case {
    int slot;
    const char* failure;
  } cases[] = {
      {1, "enabled-list slot does not point back at its member"},
      {2, "enabled-list slot out of range"},
  };
  for (const Case& c : cases) {
    a.slot = c.slot;
    EXPECT_DEATH(Members::Remove(a), c.failure) << "slot " << c.slot;
    EXPECT_DEATH(Members::Add(a), c.failure) << "slot " << c.slot;
  }
  // The deaths happened in child processes, so the list here is intact and only the slot needs
  // restoring. The list is static, and both members must leave it before these locals go.
  a.slot = 0;
  Members::Remove(a);
  Members::Remove(b);
  EXPECT_TRUE(Members::Items().empty());
  EXPECT_EQ(b.slot, -1);
}

}  // namespace
}  // namespace tf
