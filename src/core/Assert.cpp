/*
 * Writes the failed check to stderr and flushes it first, since abort need not flush open streams.
 */
#include "core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace tf::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", file, line, message, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace tf::detail
