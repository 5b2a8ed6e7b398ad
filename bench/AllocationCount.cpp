#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__GNUC__) && !defined(__clang__)
// The replacements pair malloc with free; GCC cannot see that once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
std::atomic<bool> counting{false};
std::atomic<int64_t> allocations{0};
}  // namespace

// Every counted allocation passes here: a debugger breakpoint on it shows where a frame
// allocates (gdb: break tf_counted_allocation, then bt).
extern "C" __attribute__((noinline)) void tf_counted_allocation() {
  allocations.fetch_add(1, std::memory_order_relaxed);
  asm volatile("");
}

void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) tf_counted_allocation();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return ::operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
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
}

}  // namespace tf::bench
