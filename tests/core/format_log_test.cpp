// Message formatting and the debug log, as read by designers in the console and by tests
// through LogCapture.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/Log.h"

namespace tf {
namespace {

// Checks how Format fills placeholders and prints values, then how Log hands the formatted lines
// to its sinks and the console. LogCapture stands in as the listener in most log tests and
// silences the console by default while it lives. The folding tests also replace the log's clock,
// so that time moves only when a test sets it. Console flag, sinks and clock belong to the whole
// process, so a test that changes one has to put it back before it ends.
TEST(FormatTest, PlaceholdersAndEscapes) {
  struct Case {
    std::string actual, expected;
  };
  const std::string name = "Crate";
  // Doubled braces are read from the left: "{{{0}}}" is an escaped brace, the placeholder {0},
  // then another escaped brace, giving "{7}". Escapes also apply when there are no arguments. An
  // index takes digits alone, so a sign or a space leaves the text as written, and so does a
  // number too large to be an index.
  const Case cases[] = {
      {Format("{0} and {1}", "cats", "dogs"), "cats and dogs"},
      {Format("{1} before {0}", "a", "b"), "b before a"},
      {Format("{0}{0}{0}", "x"), "xxx"},
      {Format("{} then {}", 1, 2), "1 then 2"},
      {Format("{1} then {}", "a", "b", "c"), "b then c"},  // {} follows the last placeholder
      {Format("Name {0} not found", name), "Name Crate not found"},
      {Format("{{0}} is {0}", 7), "{0} is 7"},
      {Format("{{{0}}}", 7), "{7}"},
      {Format("}}{{"), "}{"},
      {Format("plain text"), "plain text"},
      {Format(""), ""},
      {Format("{10}", 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, "ten"), "ten"},
      // Nothing to fill these with: they stay as written.
      {Format("{0} {1}", "only"), "only {1}"},
      {Format("{}{}", "a"), "a{}"},
      {Format("{0}"), "{0}"},
      {Format("{x} {0}", 1), "{x} 1"},
      {Format("{-1} {+0} { 0}", 1), "{-1} {+0} { 0}"},
      {Format("{99999999999999999999999}", 1), "{99999999999999999999999}"},
      {Format("open { and {0", 1), "open { and {0"},
      {Format("stray } brace", 1), "stray } brace"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.actual, c.expected);
}

TEST(FormatTest, ValuesPrintAsDesignersExpect) {
  struct Case {
    std::string actual, expected;
  };
  const char* nullText = nullptr;
  char buffer[] = "mutable";
  // The 8-bit integers are character types in C++ and a plain stream would print them as
  // characters; here they must come out as numbers, while char stays a character. Null text prints
  // as nothing, whether it is a typed pointer or a bare nullptr.
  const Case cases[] = {
      {Format("{0}", true), "True"},
      {Format("{0}/{1}", false, true), "False/True"},
      {Format("{0}", 42), "42"},
      {Format("{0}", -7L), "-7"},
      {Format("{0}", 18446744073709551615ULL), "18446744073709551615"},
      {Format("{0}", std::int8_t{-5}), "-5"},
      {Format("{0}", std::uint8_t{200}), "200"},
      {Format("{0}", 'c'), "c"},
      {Format("{0}", std::string("str")), "str"},
      {Format("{0}", std::string_view("view")), "view"},
      {Format("{0}", buffer), "mutable"},
      {Format("[{0}]", nullText), "[]"},
      {Format("[{0}]", nullptr), "[]"},
      {Format("{0}", std::string("{1}"), "x"), "{1}"},  // arguments are not re-expanded
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.actual, c.expected);
}

// A type of the game's own with an operator<<, as a designer-facing value would be.
struct Crate {
  int pins;
};
// Has to stay in the same namespace as Crate, where argument-dependent lookup finds it. The 0.5 is
// printed by the stream itself, not by Format's own number rules.
std::ostream& operator<<(std::ostream& out, const Crate& c) {
  return out << "crate(" << c.pins << " pins, " << 0.5 << ")";
}

TEST(FormatTest, IntegersCharsAndStreamableTypes) {
  struct Case {
    std::string actual, expected;
  };
  // The smallest 64-bit integer has no positive counterpart in its type, so printing it by
  // negating first would overflow.
  const Case cases[] = {
      {Format("{0}", short{-12}), "-12"},
      {Format("{0}", static_cast<unsigned short>(65535)), "65535"},
      {Format("{0}", 4000000000u), "4000000000"},
      {Format("{0}", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {Format("{0}", std::size_t{0}), "0"},
      {Format("[{0}]", ' '), "[ ]"},
      {Format("{0} and {1}", Crate{3}, Crate{-1}), "crate(3 pins, 0.5) and crate(-1 pins, 0.5)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.actual, c.expected);
  // Addresses print the way a stream prints them: hex with a 0x prefix.
  int x = 0;
  // The address differs from run to run, so only its prefix can be compared.
  EXPECT_EQ(Format("{0}", &x).substr(0, 2), "0x");
}

TEST(FormatTest, FloatsPrintShortestRoundTrip) {
  struct Case {
    float v;
    const char* expected;
  };
  // Each value prints with the fewest digits that still read back as the same float: a third needs
  // eight, while 0.1f + 0.2f needs one. Size alone does not decide the notation, as 16777216 stays
  // plain although the smaller 1e7 becomes "1E+07". Exponents carry a sign and at least two
  // digits, and negative zero keeps its sign.
  const Case cases[] = {
      {0.5f, "0.5"},
      {3.0f, "3"},
      {-2.25f, "-2.25"},
      {0.1f, "0.1"},
      {0.1f + 0.2f, "0.3"},
      {1.0f / 3.0f, "0.33333334"},
      {2.0f / 3.0f, "0.6666667"},
      {100.0f, "100"},
      {1234567.0f, "1234567"},
      {16777216.0f, "16777216"},
      {1e7f, "1E+07"},
      {1.5e10f, "1.5E+10"},
      {0.0001f, "0.0001"},
      {0.00012345f, "0.00012345"},
      {1e-5f, "1E-05"},
      {-2.5e-7f, "-2.5E-07"},
      {std::numeric_limits<float>::max(), "3.4028235E+38"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(Format("{0}", c.v), c.expected);
  }
  EXPECT_EQ(Format("pos {0}, {1}", 1.5f, -0.75f), "pos 1.5, -0.75");
}

TEST(FormatTest, DoublesPrintShortestRoundTrip) {
  struct Case {
    double v;
    const char* expected;
  };
  // Doubles stay plain for longer than floats: 123456789012345 is written out and 1e15 switches to
  // an exponent. The sum 0.1 + 0.2 needs 17 digits here, because the nearest double to 0.3 is a
  // different value.
  const Case cases[] = {
      {0.5, "0.5"},
      {3.0, "3"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3.0, "0.3333333333333333"},
      {static_cast<double>(0.1f), "0.10000000149011612"},  // widened float keeps its error
      {123456789012345.0, "123456789012345"},
      {1e15, "1E+15"},
      {12345678901234567890.0, "1.2345678901234567E+19"},
      {1e-5, "1E-05"},
      {-1e-300, "-1E-300"},
      {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(Format("{0}", c.v), c.expected);
  }
}

TEST(FormatTest, FloatTextReadsBackExactly) {
  // Whatever is printed must parse back to the very same value.
  const float samples[] = {0.1f,        1.0f / 3.0f, 123.456f,   9.99999e-5f, 1.17549435e-38f,
                           6.02214e23f, -0.0075f,    1234.5677f, 8388607.5f,  3.14159265f};
  // The samples include the smallest normal float, 1.17549435e-38, and 8388607.5, the largest
  // float with a fractional part. Keep new ones out of the subnormal range, where std::stof can
  // throw instead of returning the value.
  for (float v : samples) {
    const std::string text = Format("{0}", v);
    SCOPED_TRACE(text);
    // Compared exactly, since a tolerance would hide a lost digit.
    EXPECT_EQ(std::stof(text), v);
  }
}

// --- Log ---

TEST(LogTest, CaptureRecordsLevelsAndFormattedText) {
  LogCapture capture;
  Log::Info("loaded {0} toys", 3);
  Log::Warning("slow frame {0} ms", 40.5f);
  Log::Error("missing {0}", "wheel.png");
  Log::Info("plain");

  // Stops the test on a wrong count, because the next check indexes into the list.
  ASSERT_EQ(capture.Lines().size(), 4u);
  EXPECT_EQ(capture.Lines()[1].level, LogLevel::Warning);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"loaded 3 toys", "slow frame 40.5 ms",
                                                       "missing wheel.png", "plain"}));
  EXPECT_EQ(capture.Texts(LogLevel::Info), (std::vector<std::string>{"loaded 3 toys", "plain"}));
  EXPECT_EQ(capture.Texts(LogLevel::Error), (std::vector<std::string>{"missing wheel.png"}));

  EXPECT_TRUE(capture.Contains("wheel"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "wheel"));
  EXPECT_FALSE(capture.Contains(LogLevel::Info, "wheel"));
  EXPECT_FALSE(capture.Contains("gearbox"));
  // "loaded 3 toys" has two and "slow frame 40.5 ms" has one, so counting occurrences would give
  // 3.
  EXPECT_EQ(capture.Count("o"), 2u);  // lines containing it, not occurrences

  // Clearing drops the recorded lines but leaves the capture listening.
  capture.Clear();
  EXPECT_TRUE(capture.Lines().empty());
  Log::Info("after clear");
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"after clear"}));
}

TEST(LogTest, CaptureSeesOnlyItsOwnLifetime) {
  // No capture is alive yet to silence the console, so it is switched off by hand around this one
  // line.
  Log::SetConsoleEnabled(false);
  Log::Info("before");
  Log::SetConsoleEnabled(true);
  {
    LogCapture outer;
    Log::Info("one");
    {
      LogCapture inner;
      Log::Info("two");
      EXPECT_EQ(inner.Texts(), (std::vector<std::string>{"two"}));
    }
    Log::Info("three");
    // Captures nest without hiding lines from each other: the outer one also hears what was
    // written while the inner one lived.
    EXPECT_EQ(outer.Texts(), (std::vector<std::string>{"one", "two", "three"}));
  }
  LogCapture later;
  EXPECT_TRUE(later.Lines().empty());
}

TEST(LogTest, ConsoleIsSilencedWhileCapturingAndRestoredAfter) {
  // Relies on earlier tests having left the console on.
  ASSERT_TRUE(Log::ConsoleEnabled());
  {
    LogCapture quiet;
    EXPECT_FALSE(Log::ConsoleEnabled());
    {
      LogCapture nested;
      EXPECT_FALSE(Log::ConsoleEnabled());
    }
    EXPECT_FALSE(Log::ConsoleEnabled());  // still silenced by the outer capture
  }
  EXPECT_TRUE(Log::ConsoleEnabled());
  {
    // With silencing declined, the capture leaves the console flag as it found it.
    LogCapture loud(/*silenceConsole=*/false);
    EXPECT_TRUE(Log::ConsoleEnabled());
  }
  EXPECT_TRUE(Log::ConsoleEnabled());

  // A capture never turns the console on if it was already off.
  Log::SetConsoleEnabled(false);
  { LogCapture quiet; }
  EXPECT_FALSE(Log::ConsoleEnabled());
  // Later tests assert that the console is on when they start.
  Log::SetConsoleEnabled(true);
}

TEST(LogTest, ConsoleWritesInfoToStdoutAndProblemsToStderr) {
  ASSERT_TRUE(Log::ConsoleEnabled());
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  Log::Info("hello {0}", "world");
  Log::Warning("careful");
  Log::Error("broken {0}", 2);
  // Fetching the captured text also ends the redirection, which is why the second half of the test
  // starts a new one.
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "[info] hello world\n");
  EXPECT_EQ(err, "[warning] careful\n[error] broken 2\n");

  ::testing::internal::CaptureStdout();
  {
    LogCapture quiet;
    Log::Info("hidden");
  }
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST(LogTest, LevelNames) {
  // These are the words the console puts in brackets before each line.
  EXPECT_STREQ(LogLevelName(LogLevel::Info), "info");
  EXPECT_STREQ(LogLevelName(LogLevel::Warning), "warning");
  EXPECT_STREQ(LogLevelName(LogLevel::Error), "error");
}

TEST(LogTest, SinksAddedOrRemovedWhileWriting) {
  LogCapture quiet;
  std::vector<std::string> heard;
  int late = -1;
  int victim = -1;
  // Captures by reference because late and victim get their handles after this sink is registered.
  // The late < 0 check adds the second sink once, and so depends on handles not being negative.
  const int first = Log::AddSink([&](const LogLine& line) {
    heard.push_back("first:" + line.text);
    if (late < 0) {
      late = Log::AddSink([&](const LogLine& l) { heard.push_back("late:" + l.text); });
    }
    if (line.text == "drop") Log::RemoveSink(victim);
  });
  // Registered after the first sink, so on "drop" the first sink removes it before its turn comes.
  victim = Log::AddSink([&](const LogLine& line) { heard.push_back("victim:" + line.text); });

  Log::Info("a");
  Log::Info("drop");
  Log::Info("c");
  Log::RemoveSink(first);
  Log::RemoveSink(late);
  Log::RemoveSink(victim);  // already gone: no effect
  Log::RemoveSink(-42);
  Log::Info("d");

  // A sink added during a line first hears the next one; one removed during a line is not
  // called for the rest of it.
  EXPECT_EQ(heard, (std::vector<std::string>{"first:a", "victim:a", "first:drop", "late:drop",
                                             "first:c", "late:c"}));
  // Removing the other sinks does not disturb this capture, which hears all four lines, including
  // "d" after they are gone.
  EXPECT_EQ(quiet.Texts(), (std::vector<std::string>{"a", "drop", "c", "d"}));
}

TEST(LogTest, SinkRemovingItselfStillLetsOthersHearTheLine) {
  LogCapture quiet;
  int calls = 0;
  int self = -1;
  // The handle is known only once AddSink returns, so the lambda has to read self by reference
  // when a line arrives.
  self = Log::AddSink([&](const LogLine&) {
    ++calls;
    Log::RemoveSink(self);
  });
  // Starts listening after the sink that removes itself, so it is the one that would miss "once"
  // if the removal made the log skip a listener.
  LogCapture after;
  Log::Info("once");
  Log::Info("twice");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(after.Texts(), (std::vector<std::string>{"once", "twice"}));
}

// --- Repeats folded ---

// Drives the log's clock for one test, and gives it back.
class LogClock {
 public:
  // The log receives the address of now, so assigning to now is enough to move its time.
  LogClock() { Log::SetClock(&now); }
  // Without this the log would keep a pointer into a destroyed object.
  ~LogClock() { Log::SetClock(nullptr); }
  // A copy's destructor would detach the clock while the original was still in use.
  LogClock(const LogClock&) = delete;
  LogClock& operator=(const LogClock&) = delete;
  // In seconds; repeats are folded within a span of one second.
  double now = 0;
};

// Overflow and OverflowElsewhere write the same words on purpose: the place of the call is their
// only difference, so they must not be merged or share a helper.
void Overflow() {
  Log::Error("paint buffer 1x65536 cannot be made");
}
void OverflowElsewhere() {
  Log::Error("paint buffer 1x65536 cannot be made");
}

TEST(LogFolding, TheSameErrorFromTheSamePlaceIsShownOnceASecondWithItsCount) {
  LogClock clock;
  struct Step {
    double at;                       // the clock when the line is written
    void (*write)();                 // which place writes it
    std::vector<std::string> shown;  // what the capture has heard after it
  };
  const std::string x = "paint buffer 1x65536 cannot be made";
  // Each row lists everything heard so far. The line at 0.0 is shown and starts a second; those at
  // 0.5 and 0.9 are held, so the one at 1.0 reports 3, itself included, and starts the next
  // second. The line at 1.2 is held, and when the clock drops to 0.1 the span counts as over,
  // giving 2.
  const Step steps[] = {
      {0.0, Overflow, {x}},
      {0.5, Overflow, {x}},              // held back, counted
      {0.9, Overflow, {x}},              // held back, counted
      {0.9, OverflowElsewhere, {x, x}},  // the same words from another place are shown
      {1.0, Overflow, {x, x, x + " (repeated 3 times)"}},  // itself and the two held back
      {1.2, Overflow, {x, x, x + " (repeated 3 times)"}},
      {0.1, Overflow, {x, x, x + " (repeated 3 times)", x + " (repeated 2 times)"}},  // clock back
  };
  LogCapture log;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.at);
    clock.now = step.at;
    step.write();
    EXPECT_EQ(log.Texts(LogLevel::Error), step.shown);
  }
}

TEST(LogFolding, ACountHeldBackIsShownOnceItsSecondIsOverOrAtTheFlush) {
  // Declared before the capture, so it is destroyed after it and the capture ends with the clock
  // still in place.
  LogClock clock;
  LogCapture log;
  // The first write is shown and the other 25,320 are held. No repeat arrives later to carry the
  // count, so the count shown covers the held lines alone.
  for (int i = 0; i < 25321; ++i)
    Log::Warning("slot {0} is empty", 4);
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"slot 4 is empty"}));
  clock.now = 0.99;
  Log::Info("still within the second");
  // At 0.99 the second is not over, so only the info line has been added.
  EXPECT_EQ(log.Lines().size(), 2u);
  clock.now = 1.0;
  // A line unrelated to the warning is enough to release its count, which comes out after that
  // line and keeps the warning level.
  Log::Info("any line once the second is over");
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"slot 4 is empty", "still within the second",
                                                   "any line once the second is over",
                                                   "slot 4 is empty (repeated 25,320 times)"}));
  EXPECT_EQ(log.Lines().back().level, LogLevel::Warning);

  log.Clear();
  for (int i = 0; i < 2; ++i)
    Log::Warning("slot {0} is empty", 4);  // forgotten after its count was shown
  // The clock still reads 1.0, so it is the flush and not the passing of time that releases the
  // one held line.
  Log::FlushRepeats();
  EXPECT_EQ(log.Texts(),
            (std::vector<std::string>{"slot 4 is empty", "slot 4 is empty (repeated 1 time)"}));
}

TEST(LogFolding, InfoLinesAndDifferentTextAreNeverFolded) {
  LogClock clock;
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    Log::Info("frame done");
    // The pattern and the place are the same each round, but the finished text differs, so these
    // do not count as repeats. The clock stays at 0, so elapsed time is not what lets them
    // through.
    Log::Warning("slow frame {0}", i);
  }
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"frame done", "slow frame 0", "frame done",
                                                   "slow frame 1", "frame done", "slow frame 2"}));
}

TEST(LogFolding, ACaptureStartsWithEveryMessageShownAsWritten) {
  LogClock clock;
  {
    LogCapture first;
    Overflow();
    Overflow();
  }  // its count goes to it as it ends
  // The clock has not moved since the first capture, so the next line would be held as a repeat if
  // the earlier one were still remembered.
  LogCapture second;
  Overflow();
  EXPECT_EQ(second.Texts(), (std::vector<std::string>{"paint buffer 1x65536 cannot be made"}));
}

TEST(LogFolding, TheConsoleShowsTheFoldedLines) {
  LogClock clock;
  // No capture is made here, as it would silence the console being tested.
  ASSERT_TRUE(Log::ConsoleEnabled());
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 4; ++i)
    Overflow();
  // The clock stays at 0, so the three held lines have to be flushed before the captured text is
  // read.
  Log::FlushRepeats();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[error] paint buffer 1x65536 cannot be made\n"
            "[error] paint buffer 1x65536 cannot be made (repeated 3 times)\n");
}

}  // namespace
}  // namespace tf
