// Enabled-list invariants a checked build stops on: a member whose slot no longer points back
// at it, and a member of one list removed from another.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/EnabledList.h"
#include "support/InvariantDeathTest.h"

namespace tf {
namespace {

using EngineInvariantDeathTest = InvariantDeathTest;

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
