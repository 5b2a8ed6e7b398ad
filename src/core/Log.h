#pragma once
// The debug log: info, warning and error lines with formatted messages. Lines go to every
// installed sink; the console sink is installed by default. Tests install a LogCapture to read
// what was written.
//
// Repeats are folded: the same warning or error (same text, written from the same line of
// code) is shown at most once per second of the log's clock. The first is shown as written;
// the repeats within the second are counted, and the next line shown for it carries the count
// of times it was written since it was last shown: "... (repeated 25,320 times)". A count still
// pending is shown once its second is over and anything is logged, or by FlushRepeats (the
// executables call it before they exit; a LogCapture calls it as it starts and ends). The
// clock is the current scene's unscaled time while a scene is current (Context.h sets it:
// frames times the fixed delta in headless runs and tests, so what is folded is the same every
// run), else a steady clock.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Format.h"
#include "core/Function.h"

namespace tf {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

// A message's format with the place in the code it is written from (taken where it is
// written), which tells repeats of one message apart from the same words written elsewhere.
// (__builtin_FILE and __builtin_LINE, as defaults, name the caller's place with every compiler
// we build with, the web's included.)
struct LogFormat {
  LogFormat(const char* f, const char* at = __builtin_FILE(), int atLine = __builtin_LINE())
      : fmt(f), file(at), line(atLine) {}
  LogFormat(std::string_view f, const char* at = __builtin_FILE(), int atLine = __builtin_LINE())
      : fmt(f), file(at), line(atLine) {}
  LogFormat(const std::string& f, const char* at = __builtin_FILE(), int atLine = __builtin_LINE())
      : fmt(f), file(at), line(atLine) {}
  std::string_view fmt;
  const char* file;
  int line;
};

class Log {
 public:
  using Sink = Function<void(const LogLine&)>;

  template <typename... Args>
  static void Info(LogFormat fmt, const Args&... args) {
    Write(LogLevel::Info, Format(fmt.fmt, args...), fmt.file, fmt.line);
  }
  template <typename... Args>
  static void Warning(LogFormat fmt, const Args&... args) {
    Write(LogLevel::Warning, Format(fmt.fmt, args...), fmt.file, fmt.line);
  }
  template <typename... Args>
  static void Error(LogFormat fmt, const Args&... args) {
    Write(LogLevel::Error, Format(fmt.fmt, args...), fmt.file, fmt.line);
  }

  static void Write(LogLevel level, std::string text, const char* file = __builtin_FILE(),
                    int line = __builtin_LINE());

  // Seconds read from *seconds, for folding repeats (tests drive one of their own); null: a
  // steady clock. The pointee must outlive its use; set null before it goes.
  static void SetClock(const double* seconds);
  // Shows now the counts of repeats not yet shown, and forgets what was shown, so the next
  // line of any message is shown as written.
  static void FlushRepeats();

  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // The console sink writes info to stdout and warnings and errors to stderr.
  static void SetConsoleEnabled(bool enabled);
  static bool ConsoleEnabled();
};

// Captures every line written while it lives; optionally silences the console meanwhile.
class LogCapture {
 public:
  explicit LogCapture(bool silenceConsole = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  std::vector<std::string> Texts() const;
  std::vector<std::string> Texts(LogLevel level) const;
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  size_t Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int sink_ = -1;
  bool restoreConsole_ = false;
};

}  // namespace tf
