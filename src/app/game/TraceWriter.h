#pragma once
// Per-frame trace for QA runs (`toyforge --trace FILE`): one JSON object per line and frame,
//   {"frame": 12, "time": 0.2, "level": 0, "state": "Unpack", "money": 0,
//    "camera": "Unpack VC", "log": ["[info] ..."]}
// "time" is game time in seconds; "camera" the director's live virtual camera (null when
// none); "log" the lines written during that frame. The game's own entries (level, state,
// money, and "sounds", the effects started in the frame when there were any) come from the
// state probe the runner installs. Lines go to the file, or to a sink
// (the web page keeps them for its tests). A line the file cannot take (a full disk, a file-size
// limit) stops the file at the last whole line, with one error line saying why.
#include <functional>
#include <string>
#include <vector>

#include "engine/types/Json.h"

namespace tf {

class TraceWriter {
 public:
  using Probe = std::function<void(Json& line)>;
  using LineSink = std::function<void(const std::string& line)>;

  TraceWriter() = default;
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  // Starts capturing log lines; false (with error set) when the file cannot be written.
  bool Open(const std::string& path, std::string& error);
  // Starts capturing log lines; each frame's line goes to sink (without a newline).
  void Open(LineSink sink);
  void SetProbe(Probe probe) { probe_ = std::move(probe); }
  // Writes the line of the frame that just ended.
  void WriteFrame();
  bool open() const { return fd_ >= 0 || lineSink_ != nullptr; }
  // Whether the file stopped short because a line could not be written (logged when it did).
  bool failed() const { return failed_; }

  // The line for the frame that just ended, without writing it (tests use this).
  Json MakeLine();

 private:
  std::string path_;
  int fd_ = -1;
  long long written_ = 0;  // bytes of whole lines in the file
  bool failed_ = false;
  Probe probe_;
  LineSink lineSink_;
  std::vector<std::string> frameLog_;
  int sink_ = -1;

  void CaptureLog();
  void WriteToFile(const std::string& line);
};

}  // namespace tf
