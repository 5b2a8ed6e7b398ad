#pragma once
// TF_ASSERT(condition, message): checks an engine invariant whose breach would otherwise go on
// to corrupt memory without a sound (a list slot out of range, a handle resolved as the wrong
// type, a finished routine resumed). Active in Debug builds (and so in the sanitizer build);
// compiled out, condition and all, where NDEBUG is defined. A failed check writes the
// condition, the message and the place to stderr and aborts.
//
// Play-time failures of game data are never asserted: those are logged and skipped.

namespace tf::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file,
                               int line);
}  // namespace tf::detail

namespace tf {
// Whether this build checks invariants (tests of the checks skip where it does not).
#ifdef NDEBUG
inline constexpr bool kInvariantChecksOn = false;
#else
inline constexpr bool kInvariantChecksOn = true;
#endif
}  // namespace tf

#ifdef NDEBUG
#define TF_ASSERT(condition, message) static_cast<void>(0)
#else
#define TF_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) \
               : ::tf::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
#endif
