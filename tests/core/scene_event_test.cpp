// SceneEvent: the order listeners hear a raise in, and what happens when listeners change the
// list while it is being raised.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/SceneEvent.h"

namespace tf {
namespace {

// The invoker is installed as a plain function and can't capture the fixture, so it reaches the
// running test's log through this pointer. It is null between tests.
std::vector<std::string>* g_calls = nullptr;

// Only the operation's name is logged; the target handle and argument are ignored. Tests can
// therefore use made-up handles such as {1, 1} without any object behind them.
void RecordPersistentCall(const PersistentCall& call) {
  if (g_calls) g_calls->push_back("persistent:" + call.op);
}

// Records what listeners and persistent calls do in one shared log, so that a single comparison
// checks both who was called and in what order. The persistent call invoker is global state: it is
// saved before each test and put back afterwards, which also lets a test replace it freely.
class SceneEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousInvoker_ = GetPersistentCallInvoker();
    SetPersistentCallInvoker(&RecordPersistentCall);
    g_calls = &calls;
  }
  void TearDown() override {
    // The log is a member of the fixture and dies with it, so the global pointer must be cleared
    // first.
    g_calls = nullptr;
    SetPersistentCallInvoker(previousInvoker_);
  }

  // A listener that records its name.
  std::function<void()> Rec(std::string name) {
    // The listener holds the fixture's address, so it must not be called after the fixture is
    // gone. Events here are locals of the test bodies and end earlier.
    return [this, name = std::move(name)] { calls.push_back(name); };
  }

  std::vector<std::string> calls;

 private:
  PersistentCallInvoker previousInvoker_ = nullptr;
};

using Strings = std::vector<std::string>;

TEST_F(SceneEventTest, ListenersHearArgumentsInTheOrderAdded) {
  SceneEvent<int, const std::string&> event;
  for (const char* name : {"a", "b", "c"}) {
    // The name is captured by value because the loop variable is gone by the time the event is
    // raised.
    event.AddListener([this, name](int n, const std::string& s) {
      calls.push_back(std::string(name) + ":" + std::to_string(n) + s);
    });
  }
  event.Invoke(7, "!");
  EXPECT_EQ(calls, (Strings{"a:7!", "b:7!", "c:7!"}));
  EXPECT_EQ(event.ListenerCount(), 3u);
}

TEST_F(SceneEventTest, PersistentCallsRunFirstInDataOrder) {
  SceneEvent<> event;
  event.AddListener(Rec("code"));
  event.persistent.push_back({HandleId{1, 1}, "Open", {}});
  event.persistent.push_back({HandleId{2, 1}, "Play", OpArg{std::string("click")}});
  event.Invoke();
  // The code listener was added first and still runs last.
  EXPECT_EQ(calls, (Strings{"persistent:Open", "persistent:Play", "code"}));

  // Persistent calls belong to the scene data, not to code.
  event.RemoveAllListeners();
  calls.clear();
  event.Invoke();
  EXPECT_EQ(calls, (Strings{"persistent:Open", "persistent:Play"}));
  EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST_F(SceneEventTest, NoInvokerInstalledSkipsPersistentCalls) {
  // The fixture's TearDown puts the earlier invoker back, so this does not leak into other tests.
  SetPersistentCallInvoker(nullptr);
  SceneEvent<> event;
  event.persistent.push_back({HandleId{1, 1}, "Open", {}});
  event.AddListener(Rec("code"));
  event.Invoke();
  EXPECT_EQ(calls, (Strings{"code"}));
}

TEST_F(SceneEventTest, RemoveListenerRemovesOnlyThatOne) {
  SceneEvent<> event;
  const ListenerId a = event.AddListener(Rec("a"));
  const ListenerId b = event.AddListener(Rec("a"));  // same work added twice: two listeners
  event.AddListener(Rec("c"));
  EXPECT_NE(a, b);
  // Removal goes by id, not by what the listener does, so the second "a" must survive and be the
  // one heard below.
  event.RemoveListener(a);
  event.RemoveListener(a);      // twice is harmless
  event.RemoveListener(12345);  // unknown id is harmless
  event.Invoke();
  EXPECT_EQ(calls, (Strings{"a", "c"}));
  EXPECT_EQ(event.ListenerCount(), 2u);
}

TEST_F(SceneEventTest, ListenerAddedDuringRaiseWaitsForTheNextRaise) {
  SceneEvent<> event;
  bool added = false;
  event.AddListener([&] {
    calls.push_back("adder");
    // Without this guard the second raise would add yet another listener.
    if (!added) {
      added = true;
      event.AddListener(Rec("new"));
    }
  });
  event.AddListener(Rec("after"));
  event.Invoke();
  EXPECT_EQ(calls, (Strings{"adder", "after"}));
  // The new listener is counted as soon as it is added, although this raise did not call it.
  EXPECT_EQ(event.ListenerCount(), 3u);
  calls.clear();
  event.Invoke();
  EXPECT_EQ(calls, (Strings{"adder", "after", "new"}));
}

TEST_F(SceneEventTest, ListenerRemovedDuringRaiseIsNotCalledAgain) {
  SceneEvent<> event;
  // Both ids are declared ahead because the remover captures them by reference and reads them only
  // when the event is raised, after they have been assigned.
  ListenerId later = 0;
  ListenerId self = 0;
  event.AddListener(Rec("first"));
  self = event.AddListener([&] {
    calls.push_back("remover");
    // One removal hits a listener still to come, the other the one now running. The running
    // callable must stay intact until it returns, and "middle", between the two, must still be
    // heard.
    event.RemoveListener(later);
    event.RemoveListener(self);
  });
  event.AddListener(Rec("middle"));
  later = event.AddListener(Rec("later"));
  event.AddListener(Rec("last"));

  event.Invoke();
  EXPECT_EQ(calls, (Strings{"first", "remover", "middle", "last"}));
  EXPECT_EQ(event.ListenerCount(), 3u);
  calls.clear();
  event.Invoke();
  EXPECT_EQ(calls, (Strings{"first", "middle", "last"}));
}

TEST_F(SceneEventTest, RemovingAnEarlierListenerDuringRaiseKeepsTheRestInOrder) {
  SceneEvent<> event;
  const ListenerId first = event.AddListener(Rec("first"));
  event.AddListener([&] {
    calls.push_back("second");
    // If the list closed up at once, "third" would slide into the current position and be skipped.
    // The second raise removes the same id again, which must do nothing.
    event.RemoveListener(first);
  });
  event.AddListener(Rec("third"));
  event.AddListener(Rec("fourth"));
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(calls, (Strings{"first", "second", "third", "fourth", "second", "third", "fourth"}));
}

TEST_F(SceneEventTest, RemoveAllDuringRaiseStopsTheRest) {
  SceneEvent<> event;
  event.persistent.push_back({HandleId{3, 1}, "Ring", {}});
  event.AddListener([&] {
    calls.push_back("clearer");
    // The clear also removes the listener that is running. The one added right after it belongs to
    // the next raise, while the persistent call outlasts the clear and is heard both times.
    event.RemoveAllListeners();
    event.AddListener(Rec("added after clear"));
  });
  event.AddListener(Rec("never"));
  event.Invoke();
  EXPECT_EQ(calls, (Strings{"persistent:Ring", "clearer"}));
  calls.clear();
  event.Invoke();
  EXPECT_EQ(calls, (Strings{"persistent:Ring", "added after clear"}));
}

TEST_F(SceneEventTest, ListenerWithDeadOwnerIsSkippedAndDropped) {
  SceneEvent<> event;
  bool ownerAlive = true;
  int aliveChecks = 0;
  event.AddListener(Rec("plain"));
  // The first callable is asked whether the owner is still alive, and the second is the work done
  // if it is.
  event.AddListener(
      [&] {
        ++aliveChecks;
        return ownerAlive;
      },
      Rec("owned"));
  event.Invoke();
  EXPECT_EQ(calls, (Strings{"plain", "owned"}));

  ownerAlive = false;
  calls.clear();
  event.Invoke();
  EXPECT_EQ(calls, (Strings{"plain"}));
  // The raise that found the owner dead also took the listener off the list, with no call to
  // remove it.
  EXPECT_EQ(event.ListenerCount(), 1u);

  // Once dropped it stays dropped, and its check is not asked again.
  ownerAlive = true;
  const int checks = aliveChecks;
  calls.clear();
  event.Invoke();
  EXPECT_EQ(calls, (Strings{"plain"}));
  EXPECT_EQ(aliveChecks, checks);
}

TEST_F(SceneEventTest, OwnerDestroyedEarlierInTheSameRaiseIsSkipped) {
  SceneEvent<> event;
  bool ownerAlive = true;
  // The owner dies after the raise has begun, so its check must be made just before its own
  // listener's turn. Checking all owners at the start would still call "owned".
  event.AddListener([&] {
    calls.push_back("destroyer");
    ownerAlive = false;
  });
  event.AddListener([&] { return ownerAlive; }, Rec("owned"));
  event.AddListener(Rec("after"));
  event.Invoke();
  EXPECT_EQ(calls, (Strings{"destroyer", "after"}));
}

TEST_F(SceneEventTest, NestedRaiseKeepsOrderAndDefersCleanup) {
  SceneEvent<int> event;
  ListenerId victim = 0;
  // Raising only at depth 0 keeps the recursion to one level. The inner raise runs in full, as
  // outer1 and remover1, before the outer one goes on with remover0.
  event.AddListener([&](int depth) {
    calls.push_back("outer" + std::to_string(depth));
    if (depth == 0) event.Invoke(1);
  });
  event.AddListener([&](int depth) {
    calls.push_back("remover" + std::to_string(depth));
    if (depth == 1) event.RemoveListener(victim);
  });
  victim = event.AddListener([&](int depth) { calls.push_back("victim" + std::to_string(depth)); });

  event.Invoke(0);
  // The inner raise removed the victim before the outer raise reached it.
  EXPECT_EQ(calls, (Strings{"outer0", "outer1", "remover1", "remover0"}));
  // Three were added and the victim is gone once the outermost raise has ended.
  EXPECT_EQ(event.ListenerCount(), 2u);
}

TEST_F(SceneEventTest, MovedEventKeepsItsListeners) {
  SceneEvent<> source;
  source.AddListener(Rec("a"));
  const ListenerId b = source.AddListener(Rec("b"));
  source.persistent.push_back({HandleId{1, 1}, "Go", {}});
  SceneEvent<> moved(std::move(source));
  // The id was handed out by the source and must still name the same listener in the event it
  // moved to.
  moved.RemoveListener(b);
  moved.AddListener(Rec("c"));
  moved.Invoke();
  EXPECT_EQ(calls, (Strings{"persistent:Go", "a", "c"}));
}

// --- Scoped connections ---

TEST_F(SceneEventTest, ConnectionKeepsItsListenerOnlyWhileItIsHeld) {
  SceneEvent<> event;
  event.AddListener(Rec("plain"));
  {
    // The returned object owns the listener: leaving this block removes it, so the second raise
    // hears only "plain".
    ScopedConnection scoped = event.Connect(Rec("scoped"));
    EXPECT_TRUE(scoped.connected());
    event.Invoke();
  }
  event.Invoke();
  EXPECT_EQ(calls, (Strings{"plain", "scoped", "plain"}));
  EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST_F(SceneEventTest, ConnectionEndsOnDisconnectAndOnReassignment) {
  SceneEvent<> event;
  ScopedConnection a = event.Connect(Rec("a"));
  ScopedConnection b = event.Connect(Rec("b"));
  a.Disconnect();
  EXPECT_FALSE(a.connected());
  a.Disconnect();  // twice is harmless
  // Giving a connection another listener drops the one it held.
  b = event.Connect(Rec("b2"));
  event.Invoke();
  EXPECT_EQ(calls, (Strings{"b2"}));
  EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST_F(SceneEventTest, MovingAConnectionHandsOverTheListener) {
  SceneEvent<> event;
  std::vector<ScopedConnection> held;
  ScopedConnection first = event.Connect(Rec("first"));
  held.push_back(std::move(first));
  held.push_back(event.Connect(Rec("second")));
  held.reserve(16);                 // the vector moves its connections; none of them lets go
  EXPECT_FALSE(first.connected());  // NOLINT(bugprone-use-after-move): moved-from is empty
  first = ScopedConnection();       // assigning over a moved-from connection removes nothing
  event.Invoke();
  EXPECT_EQ(calls, (Strings{"first", "second"}));

  // Ownership of "first" leaves the vector here. Clearing the vector then destroys an empty
  // connection and the one holding "second", so only "first" is left.
  ScopedConnection taken = std::move(held[0]);
  held.clear();
  calls.clear();
  event.Invoke();
  EXPECT_EQ(calls, (Strings{"first"}));
}

TEST_F(SceneEventTest, ConnectionDroppedDuringRaiseIsNotCalledLaterInIt) {
  SceneEvent<> event;
  // Declared before the listeners that capture them by reference, and filled in once the
  // connections exist.
  ScopedConnection later;
  ScopedConnection self;
  event.AddListener([&] {
    calls.push_back("dropper");
    // Assigning an empty connection drops the held listener while it is still ahead in the raise.
    // In the second raise both sides are empty and nothing happens.
    later = ScopedConnection();
  });
  self = event.Connect([&] {
    calls.push_back("self");
    self.Disconnect();  // its own listener, mid-call
  });
  later = event.Connect(Rec("later"));
  event.AddListener(Rec("last"));
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(calls, (Strings{"dropper", "self", "last", "dropper", "last"}));
}

TEST_F(SceneEventTest, ConnectionAndEventMayGoInEitherOrder) {
  ScopedConnection outlives;
  {
    SceneEvent<> event;
    outlives = event.Connect(Rec("a"));
    event.Invoke();
  }
  EXPECT_FALSE(outlives.connected());
  outlives.Disconnect();  // its event is gone: nothing to remove, nothing touched

  // An event replaced while a connection holds a listener on the old one.
  SceneEvent<> event;
  ScopedConnection stale = event.Connect(Rec("old"));
  event = SceneEvent<>();
  ScopedConnection fresh = event.Connect(Rec("new"));
  // Letting go of the old connection must not touch the new event's listeners, even if the new
  // list gives out the same id again.
  stale = ScopedConnection();
  event.Invoke();
  EXPECT_EQ(calls, (Strings{"a", "new"}));
  EXPECT_TRUE(fresh.connected());
}

TEST_F(SceneEventTest, ConnectionFollowsItsListenerIntoAMovedEvent) {
  SceneEvent<> source;
  ScopedConnection c = source.Connect(Rec("moved"));
  source.AddListener(Rec("stays"));
  SceneEvent<> moved(std::move(source));
  moved.Invoke();
  // The connection was made on the source, yet it must remove the listener from the event that now
  // holds it, leaving "stays" alone.
  c.Disconnect();
  moved.Invoke();
  EXPECT_EQ(calls, (Strings{"moved", "stays", "stays"}));
}

TEST_F(SceneEventTest, ListenerThatReplacesTheEventFinishesTheRaise) {
  SceneEvent<> event;
  event.AddListener([&] {
    calls.push_back("replacer");
    // This replaces the list that holds the running callable. The old list must live until the
    // raise ends, because the next line still uses this lambda's captures and "after" is still to
    // be called. "fresh" goes on the new list and waits for the next raise.
    event = SceneEvent<>();
    event.AddListener(Rec("fresh"));
  });
  ScopedConnection after = event.Connect(Rec("after"));
  event.Invoke();  // the raise walks the list it began with
  EXPECT_EQ(calls, (Strings{"replacer", "after"}));
  EXPECT_FALSE(after.connected());
  calls.clear();
  event.Invoke();
  EXPECT_EQ(calls, (Strings{"fresh"}));
}

// An operation's argument holds one value of one kind; asking for another kind finds nothing.
TEST(OpArgTest, HoldsOneValueOfOneKind) {
  const struct {
    const char* name;
    OpArg arg;
    OpArgKind kind;
  } cases[] = {
      {"none", OpArg{}, OpArgKind::None},
      {"bool", OpArg{true}, OpArgKind::Bool},
      {"int", OpArg{-3}, OpArgKind::Int},
      {"float", OpArg{2.5f}, OpArgKind::Float},
      {"string", OpArg{std::string("click")}, OpArgKind::String},
      {"text literal", OpArg{"click"}, OpArgKind::String},  // text, never a bool
  };
  // Each argument is asked for all four kinds, and just the matching one may give a pointer. For
  // the empty argument all four must be null.
  for (const auto& c : cases) {
    EXPECT_EQ(c.arg.kind(), c.kind) << c.name;
    EXPECT_EQ(c.arg.If<bool>() != nullptr, c.kind == OpArgKind::Bool) << c.name;
    EXPECT_EQ(c.arg.If<int>() != nullptr, c.kind == OpArgKind::Int) << c.name;
    EXPECT_EQ(c.arg.If<float>() != nullptr, c.kind == OpArgKind::Float) << c.name;
    EXPECT_EQ(c.arg.If<std::string>() != nullptr, c.kind == OpArgKind::String) << c.name;
  }
  // These indexes rely on the order of the table above; moving a row would make a lookup return
  // null and be dereferenced.
  EXPECT_TRUE(*cases[1].arg.If<bool>());
  EXPECT_EQ(*cases[2].arg.If<int>(), -3);
  EXPECT_FLOAT_EQ(*cases[3].arg.If<float>(), 2.5f);
  // C++ prefers turning a text pointer into a bool over building a std::string from it, so a
  // literal needs care to be kept as text.
  EXPECT_EQ(*cases[5].arg.If<std::string>(), "click");
}

}  // namespace
}  // namespace tf
