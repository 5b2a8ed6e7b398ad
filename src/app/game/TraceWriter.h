#pragma once
// Per-frame trace for QA runs (`toyforge --trace FILE`): one JSON object per line and frame,
//   {"frame": 12, "time": 0.2, "level": 0, "state": "Unpack", "money": 0,
//    "camera": "Unpack VC", "log": ["[info] ..."]}
// "time" is game time in seconds; "camera" the director's live virtual camera (null when
// none); "log" the lines written during that frame. The game's own entries (level, state,
// money) come from the state probe the runner installs.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace tf {

class TraceWriter {
 public:
  using Probe = std::function<void(Json& line)>;

  TraceWriter() = default;
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  // Starts capturing log lines; false (with error set) when the file cannot be written.
  bool Open(const std::string& path, std::string& error);
  void SetProbe(Probe probe) { probe_ = std::move(probe); }
  // Writes the line of the frame that just ended.
  void WriteFrame();
  bool open() const { return out_.is_open(); }

  // The line for the frame that just ended, without writing it (tests use this).
  Json MakeLine();

 private:
  std::ofstream out_;
  Probe probe_;
  std::vector<std::string> frameLog_;
  int sink_ = -1;
};

}  // namespace tf
