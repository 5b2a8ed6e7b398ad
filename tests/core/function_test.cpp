// Function: the callable holder the engine headers use instead of std::function. What is
// held is called with its own state, copies are independent, moves leave the source empty, and
// every held callable is destroyed exactly once, whether it is kept inline or on the heap.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/Function.h"

namespace tf {
namespace {

// Counts live copies of itself in *live, so a test sees every copy end exactly once.
struct Tracked {
  explicit Tracked(int* live) : live(live) { ++*live; }
  Tracked(const Tracked& o) : live(o.live) { ++*live; }
  Tracked(Tracked&& o) noexcept : live(o.live) { ++*live; }
  Tracked& operator=(const Tracked&) = delete;
  ~Tracked() { --*live; }
  int* live;
};

int Twice(int x) {
  return 2 * x;
}

// A counter of the given padding: small enough to sit inside the Function, or too big.
template <size_t Pad>
struct Counter {
  int operator()(int add) {
    total += add;
    return total;
  }
  int total = 0;
  std::array<char, Pad> pad{};
};

template <typename T>
class FunctionStorageTest : public ::testing::Test {};
using Storages = ::testing::Types<Counter<1>, Counter<64>>;  // inline, heap
TYPED_TEST_SUITE(FunctionStorageTest, Storages);

TYPED_TEST(FunctionStorageTest, KeepsStateAcrossCallsAndCopiesAreIndependent) {
  Function<int(int)> f = TypeParam{};
  EXPECT_EQ(f(2), 2);
  EXPECT_EQ(f(3), 5);

  Function<int(int)> copy = f;
  EXPECT_EQ(copy(10), 15);
  EXPECT_EQ(f(1), 6) << "the copy has its own state";

  Function<int(int)> moved = std::move(f);
  EXPECT_FALSE(f);  // NOLINT(bugprone-use-after-move): a moved-from Function is empty
  EXPECT_EQ(moved(1), 7);
}

TYPED_TEST(FunctionStorageTest, DestroysEachHeldCallableExactlyOnce) {
  int live = 0;
  {
    Tracked t(&live);
    TypeParam counter{};
    Function<int(int)> f = [t, counter](int x) mutable { return counter(x); };
    EXPECT_EQ(live, 2);
    Function<int(int)> copy = f;
    Function<int(int)> moved = std::move(copy);
    EXPECT_EQ(live, 3);
    copy = moved;  // assigning into a moved-from one
    EXPECT_EQ(live, 4);
    moved = nullptr;
    EXPECT_EQ(live, 3);
    f = std::move(copy);  // replaces what f held
    EXPECT_EQ(live, 2);
    EXPECT_EQ(f(4), 4);
  }
  EXPECT_EQ(live, 0);
}

TEST(FunctionTest, EmptyWhenMadeEmptyOrFromANullFunctionPointer) {
  int (*none)(int) = nullptr;
  const struct {
    const char* name;
    Function<int(int)> f;
    bool held;
  } cases[] = {
      {"default", {}, false},
      {"nullptr", nullptr, false},
      {"null function pointer", none, false},
      {"function pointer", &Twice, true},
      {"lambda", [](int x) { return x + 1; }, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<bool>(c.f), c.held) << c.name;
    EXPECT_EQ(c.f == nullptr, !c.held) << c.name;
  }
  EXPECT_EQ(cases[3].f(21), 42);
}

TEST(FunctionTest, PassesArgumentsAsDeclaredAndConvertsTheResult) {
  std::vector<std::string> seen;
  Function<void(const std::string&, std::string)> f = [&](const std::string& a, std::string b) {
    seen.push_back(a + b);
  };
  const std::string first = "pin";
  f(first, "ned");
  EXPECT_EQ(seen, std::vector<std::string>{"pinned"});

  // A callable returning something convertible, as std::function allows.
  Function<double(int)> half = [](int x) { return x / 2; };
  EXPECT_DOUBLE_EQ(half(7), 3.0);
  Function<bool()> nonZero = [] { return 3; };
  EXPECT_TRUE(nonZero());
}

TEST(FunctionDeathTest, CallingAnEmptyOneStopsWithAMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Function<void()> empty{};
  EXPECT_DEATH(empty(), "empty Function");
}

}  // namespace
}  // namespace tf
