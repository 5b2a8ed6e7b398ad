#include "AllocationCount.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <execinfo.h>
#include <malloc.h>

#if defined(__GNUC__) && !defined(__clang__)
// The replacements pair malloc with free; GCC cannot see that once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
std::atomic<bool> counting{false};
std::atomic<int64_t> allocations{0};
std::atomic<int64_t> liveBytes{0};  // of every operator new in the process, counted or not

// Call stacks of the counted allocations since the last reset, kept while tracing.
constexpr int kTraceDepth = 64;
constexpr int kTracesKept = 64;
void* traces[kTracesKept][kTraceDepth];
int traceDepths[kTracesKept];
std::atomic<int> traceCount{0};
std::atomic<bool> tracing{false};
thread_local bool inTrace = false;

void Freed(void* p) {
  if (p)
    liveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}
}  // namespace

// Every counted allocation passes here: a debugger breakpoint on it shows where a frame
// allocates (gdb: break tf_counted_allocation, then bt).
extern "C" __attribute__((noinline)) void tf_counted_allocation() {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (tracing.load(std::memory_order_relaxed) && !inTrace) {
    inTrace = true;
    const int at = traceCount.fetch_add(1);
    if (at < kTracesKept) traceDepths[at] = backtrace(traces[at], kTraceDepth);
    inTrace = false;
  }
  asm volatile("");
}

void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) tf_counted_allocation();
  if (void* p = std::malloc(size ? size : 1)) {
    liveBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return ::operator new(size);
}
void operator delete(void* p) noexcept {
  Freed(p);
}
void operator delete[](void* p) noexcept {
  Freed(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Freed(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Freed(p);
}

namespace tf::bench {

CountAllocations::CountAllocations() {
  counting = true;
}
CountAllocations::~CountAllocations() {
  counting = false;
}
int64_t Allocations() {
  return allocations.load();
}
void ResetAllocations() {
  allocations = 0;
  traceCount = 0;
}
void TraceAllocations(bool on) {
  void* warm[4];
  backtrace(warm, 4);  // its first call loads the unwinder, which allocates
  tracing = on;
}
void PrintAllocationTraces() {
  const int n = std::min(traceCount.load(), kTracesKept);
  for (int i = 0; i < n; ++i) {
    std::fprintf(stderr, "--- allocation %d of the frame\n", i + 1);
    std::fflush(stderr);
    backtrace_symbols_fd(traces[i], traceDepths[i], 2);
  }
}
double LiveNewMb() {
  return static_cast<double>(liveBytes.load()) / (1024.0 * 1024.0);
}
double MallocInUseMb() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

}  // namespace tf::bench
