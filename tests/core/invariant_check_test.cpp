// Invariant checks: a broken engine invariant stops a checked build at once, naming the place
// and the condition; an unchecked build does not even evaluate the condition.
#include <gtest/gtest.h>

#include "core/Assert.h"
#include "core/Handle.h"
#include "support/InvariantDeathTest.h"

namespace tf {
namespace {

constexpr bool kChecksOn = kInvariantChecksOn;

TEST(InvariantCheck, ConditionIsEvaluatedOnlyInCheckedBuilds) {
  int evaluations = 0;
  TF_ASSERT(++evaluations > 0, "counts its evaluations");
  EXPECT_EQ(evaluations, kChecksOn ? 1 : 0);
}

using InvariantCheckDeathTest = InvariantDeathTest;

TEST_F(InvariantCheckDeathTest, FailureNamesThePlaceTheMessageAndTheCondition) {
  [[maybe_unused]] const int slots = 2;
  EXPECT_DEATH(
      TF_ASSERT(slots > 3, "too few slots"),
      R"(invariant_check_test\.cpp:[0-9]+: invariant broken: too few slots \(slots > 3\))");
}

TEST_F(InvariantCheckDeathTest, HandleTableRefusesStaleFreesAndEmptyTargets) {
  HandleTable& table = HandleTable::Get();
  int target = 0;
  const HandleId id = table.Allocate(&target, HandleTable::Kind::Object);
  table.Free(id);
  EXPECT_DEATH(table.Free(id), "freeing a handle that is not live");
  EXPECT_DEATH(static_cast<void>(table.Allocate(nullptr, HandleTable::Kind::Object)),
               "a handle must name something of a known kind");
  EXPECT_DEATH(static_cast<void>(table.Allocate(&target, HandleTable::Kind::None)),
               "a handle must name something of a known kind");
  table.Free(HandleId{});  // an empty handle names nothing: freeing it is harmless
}

}  // namespace
}  // namespace tf
