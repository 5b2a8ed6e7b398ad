#include "core/Log.h"

#include <chrono>
#include <cstdio>
#include <unordered_map>
#include <utility>

namespace tf {
namespace {

struct SinkEntry {
  int id;
  Log::Sink sink;
};

// A warning or error shown lately: when, and how often it was written since without being
// shown.
struct Shown {
  double at = 0;
  uint64_t pending = 0;
  LogLevel level = LogLevel::Warning;
  std::string text;
};

constexpr double kFoldSeconds = 1.0;

struct LogState {
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  bool console = true;
  const double* clock = nullptr;
  // Keyed by the place in the code, the level and the text.
  std::unordered_map<std::string, Shown> shown;
  double lastSweep = 0;
};

// Built on first use, so logging from another file's static initialiser finds the state ready.
LogState& State() {
  static LogState state;
  return state;
}

// Looks in the current list, not the copy Write is walking, which is how a removal made during a
// line takes effect at once.
bool IsRegistered(int id) {
  for (const SinkEntry& e : State().sinks)
    if (e.id == id) return true;
  return false;
}

double Now() {
  const LogState& s = State();
  if (s.clock) return *s.clock;
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Whether a line shown at `at` no longer holds back its repeats (a clock that went back, as a
// new scene's does, starts afresh).
bool Expired(double at, double now) {
  // A clock summed frame by frame may come a hair short of the second it has run.
  constexpr double kSlack = 1e-9;
  return now - at >= kFoldSeconds - kSlack || now < at;
}

// 25320 as "25,320".
std::string Grouped(uint64_t n) {
  std::string digits = std::to_string(n);
  for (size_t i = digits.size(); i > 3; i -= 3)
    digits.insert(i - 3, ",");
  return digits;
}

std::string WithCount(const std::string& text, uint64_t count) {
  return text + " (repeated " + Grouped(count) + (count == 1 ? " time)" : " times)");
}

void Emit(LogLevel level, std::string text) {
  LogState& s = State();
  LogLine line{level, std::move(text)};
  if (s.console) {
    FILE* out = level == LogLevel::Info ? stdout : stderr;
    std::fprintf(out, "[%s] %s\n", LogLevelName(level), line.text.c_str());
    std::fflush(out);
  }
  // A sink may add or remove sinks, so walk a copy. A sink added meanwhile first hears the next
  // line; one removed meanwhile is not called again, since its owner may already be gone.
  if (!s.sinks.empty()) {
    const std::vector<SinkEntry> sinks = s.sinks;
    for (const SinkEntry& e : sinks) {
      if (IsRegistered(e.id)) e.sink(line);
    }
  }
}

// Shows the counts whose second is over and forgets the lines that hold nothing back, at most
// once a second.
void Sweep(double now) {
  LogState& s = State();
  if (!Expired(s.lastSweep, now)) return;
  s.lastSweep = now;
  std::vector<Shown> due;
  for (auto it = s.shown.begin(); it != s.shown.end();) {
    if (!Expired(it->second.at, now)) {
      ++it;
      continue;
    }
    if (it->second.pending > 0) due.push_back(std::move(it->second));
    it = s.shown.erase(it);
  }
  // Sinks may log; the map is settled before they hear anything.
  for (Shown& d : due)
    Emit(d.level, WithCount(d.text, d.pending));
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "info";
}

void Log::Write(LogLevel level, std::string text, const char* file, int line) {
  const double now = Now();
  if (level != LogLevel::Info) {
    LogState& s = State();
    std::string key = Format("{}:{}:{}:", file, line, LogLevelName(level));
    key += text;
    auto [it, fresh] = s.shown.try_emplace(std::move(key));
    Shown& shown = it->second;
    if (fresh) {
      shown = {now, 0, level, text};
    } else if (!Expired(shown.at, now)) {
      ++shown.pending;
      return;
    } else {
      // The line shown now stands for itself and the repeats held back since the last one.
      const uint64_t count = shown.pending;
      shown.at = now;
      shown.pending = 0;
      if (count > 0) text = WithCount(text, count + 1);
    }
  }
  Emit(level, std::move(text));
  Sweep(now);
}

void Log::SetClock(const double* seconds) {
  State().clock = seconds;
}

void Log::FlushRepeats() {
  LogState& s = State();
  std::vector<Shown> due;
  for (auto& [key, shown] : s.shown)
    if (shown.pending > 0) due.push_back(std::move(shown));
  s.shown.clear();
  for (Shown& d : due)
    Emit(d.level, WithCount(d.text, d.pending));
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  // Ids count up from 1 and are not reused after removal, so an old id cannot remove a newer sink.
  int id = s.nextId++;
  s.sinks.push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  auto& sinks = State().sinks;
  for (auto it = sinks.begin(); it != sinks.end(); ++it) {
    if (it->id == id) {
      sinks.erase(it);
      return;
    }
  }
}

void Log::SetConsoleEnabled(bool enabled) {
  State().console = enabled;
}
bool Log::ConsoleEnabled() {
  return State().console;
}

LogCapture::LogCapture(bool silenceConsole) {
  // Counts held back before the capture go to whoever listened then; the capture starts with
  // every message shown as written.
  Log::FlushRepeats();
  if (silenceConsole && Log::ConsoleEnabled()) {
    Log::SetConsoleEnabled(false);
    restoreConsole_ = true;
  }
  sink_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
  Log::FlushRepeats();
  Log::RemoveSink(sink_);
  if (restoreConsole_) Log::SetConsoleEnabled(true);
}

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> out;
  for (const LogLine& l : lines_)
    out.push_back(l.text);
  return out;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const LogLine& l : lines_)
    if (l.level == level) out.push_back(l.text);
  return out;
}

bool LogCapture::Contains(std::string_view text) const {
  return Count(text) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const LogLine& l : lines_)
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  return false;
}

// Counts lines, not occurrences: "a a" counts once for "a". Empty text matches each captured line.
size_t LogCapture::Count(std::string_view text) const {
  size_t n = 0;
  for (const LogLine& l : lines_)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace tf
