#pragma once
// The debug log: info, warning and error lines with formatted messages. Lines go to every
// installed sink; the console sink is installed by default. Tests install a LogCapture to read
// what was written.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Format.h"

namespace tf {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  template <typename... Args>
  static void Info(std::string_view fmt, const Args&... args) {
    Write(LogLevel::Info, Format(fmt, args...));
  }
  template <typename... Args>
  static void Warning(std::string_view fmt, const Args&... args) {
    Write(LogLevel::Warning, Format(fmt, args...));
  }
  template <typename... Args>
  static void Error(std::string_view fmt, const Args&... args) {
    Write(LogLevel::Error, Format(fmt, args...));
  }

  static void Write(LogLevel level, std::string text);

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
