#pragma once
// Counts global operator new calls while a CountAllocations scope is alive. The replacement
// operator new lives in AllocationCount.cpp; everywhere else it is a plain malloc. It also keeps
// the bytes held through operator new by the whole process (our code, and the C++ libraries
// it loads, LLVM among them), beside what malloc holds in all (the C driver's storage too).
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
// While on, the call stack of each counted allocation is kept (up to 64 since the last reset),
// and PrintAllocationTraces writes them to stderr (addresses; addr2line -f -C -e names them).
void TraceAllocations(bool on);
void PrintAllocationTraces();
// Megabytes held through operator new now, and held from malloc in all (glibc's mallinfo2).
double LiveNewMb();
double MallocInUseMb();

}  // namespace tf::bench
