#pragma once
// Counts global operator new calls while a CountAllocations scope is alive. The replacement
// operator new lives in AllocationCount.cpp; everywhere else it is a plain malloc.
#include <cstdint>

namespace tf::bench {

class CountAllocations {
 public:
  CountAllocations();
  ~CountAllocations();
  CountAllocations(const CountAllocations&) = delete;
  CountAllocations& operator=(const CountAllocations&) = delete;
};

// Allocations counted since the last ResetAllocations.
int64_t Allocations();
void ResetAllocations();

}  // namespace tf::bench
