#pragma once
// InvariantDeathTest: the fixture for tests that expect a broken engine invariant to stop the
// process. It skips where the checks are compiled out, and runs each death test in gtest's
// thread-safe style (the child process starts the test binary afresh), which stays right when
// the test has started threads of its own. Name a suite after it with a DeathTest ending, so
// gtest runs it before the other tests:
//   using EngineInvariantDeathTest = InvariantDeathTest;
#include <gtest/gtest.h>

#include "core/Assert.h"

namespace tf {

class InvariantDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kInvariantChecksOn) GTEST_SKIP() << "invariant checks are compiled out of this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

}  // namespace tf
