/*
 * Sends each line to the console, if enabled, and then to the registered sinks in the order they
 * were added. All of this runs on one process-wide state without locking. LogCapture is a client
 * of the same interface: it registers a sink on construction and removes it on destruction.
 */
#include "core/Log.h"

#include <cstdio>
#include <utility>

namespace tf {
namespace {

struct SinkEntry {
  int id;
  Log::Sink sink;
};

struct LogState {
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  bool console = true;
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

void Log::Write(LogLevel level, std::string text) {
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
  // Remembers the console only if this capture turned it off. A nested capture finds it already
  // off and leaves it off when it ends, so the outer one restores it.
  if (silenceConsole && Log::ConsoleEnabled()) {
    Log::SetConsoleEnabled(false);
    restoreConsole_ = true;
  }
  // The sink holds this, so the capture must stay at one address; that is why copying is deleted.
  sink_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
  // Removed before the members are destroyed, so no later line reaches a dead lines_.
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
