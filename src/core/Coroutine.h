#pragma once
// The one place that includes the coroutine header: some toolchains (the web compiler among
// them) only ship <experimental/coroutine>. Everything else names tf::coro.
#if __has_include(<coroutine>) && !defined(TF_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace tf::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace tf::coro
#else
#include <experimental/coroutine>
// clang 14 warns at every coroutine that the experimental traits are going away; with this
// library there is nothing else to use, so the warning is off for the rest of the unit.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
namespace tf::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace tf::coro
#endif
