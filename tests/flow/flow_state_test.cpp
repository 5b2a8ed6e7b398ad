// The level flow's state as traces and test messages name it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "flow/GameManager.h"

namespace tf {
namespace {

// Walks the flow states by number and checks that each has a non-empty, unique name which
// streaming the state also prints.
TEST(FlowState, EveryStateHasItsOwnNameInTracesAndMessages) {
  using S = GameManager::FlowState;
  std::set<std::string> names;
  // Covers a new state only if its value lies between Idle and Finished; a gap in the numbering
  // would be tested too.
  for (int v = static_cast<int>(S::Idle); v <= static_cast<int>(S::Finished); ++v) {
    const S state = static_cast<S>(v);
    const std::string name(GameManager::FlowStateName(state));
    EXPECT_FALSE(name.empty()) << "state " << v << " has no name";
    EXPECT_TRUE(names.insert(name).second) << name << " names two states";
    std::ostringstream out;
    out << state;
    EXPECT_EQ(out.str(), name);
  }
  EXPECT_EQ(GameManager::FlowStateName(S::Unpack), "Unpack") << "the bot's stage names";
}

}  // namespace
}  // namespace tf
