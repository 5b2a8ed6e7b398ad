/*
 * Turns each finished frame into one JSON line and hands it to a file, a callback or both. Opening
 * either output registers a log sink that gathers messages in frameLog_; WriteFrame then has
 * MakeLine combine time, camera, probe entries and those messages, and emptying the list there
 * starts the next frame's log.
 */
#include "app/game/TraceWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/Format.h"
#include "core/Log.h"
#include "engine/cameras/CameraDirector.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/time/Time.h"

namespace tf {

TraceWriter::~TraceWriter() {
  // The sink's lambda holds this, so it must be unregistered before the members go.
  if (sink_ >= 0) Log::RemoveSink(sink_);
  if (fd_ >= 0) ::close(fd_);
}

bool TraceWriter::Open(const std::string& path, std::string& error) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    error = Format("{0}: cannot be written: {1}", path, std::strerror(errno));
    return false;
  }
  path_ = path;
  CaptureLog();
  return true;
}

void TraceWriter::WriteToFile(const std::string& line) {
  const std::string bytes = line + '\n';
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 sets no errno, so it is reported as a full disk. With 300 bytes of
    // whole lines and 50 of a 120-byte line written, the file is cut back to 300.
    const int why = n < 0 ? errno : ENOSPC;
    // The part of the line that went in is taken back, so the file ends on a whole line.
    if (::ftruncate(fd_, static_cast<off_t>(written_)) != 0) {
      // Nothing more to do: the error below says the trace is cut.
    }
    ::close(fd_);
    fd_ = -1;
    failed_ = true;
    Log::Error("{0}: the trace cannot be written: {1}; it ends before frame {2}", path_,
               std::strerror(why), Time::frameCount());
    return;
  }
  written_ += static_cast<long long>(bytes.size());
}

void TraceWriter::Open(LineSink sink) {
  lineSink_ = std::move(sink);
  CaptureLog();
}

void TraceWriter::CaptureLog() {
  // Opening both outputs must not register twice, or each message would appear twice.
  if (sink_ >= 0) return;
  sink_ = Log::AddSink([this](const LogLine& line) {
    frameLog_.push_back(Format("[{0}] {1}", LogLevelName(line.level), line.text));
  });
}

Json TraceWriter::MakeLine() {
  Json line;
  line["frame"] = Time::frameCount();
  line["time"] = DoubleToJson(Time::timeAsDouble());
  line["level"] = nullptr;
  line["state"] = nullptr;
  line["money"] = nullptr;
  const CameraDirector* director = CameraDirector::Main();
  const VirtualCamera* live = director ? director->ActiveVirtualCamera() : nullptr;
  line["camera"] = live ? Json(live->name()) : Json(nullptr);
  // Runs after the null defaults so it can replace them, and before the log is copied so messages
  // it logs join this frame.
  if (probe_) probe_(line);
  line["log"] = frameLog_;
  frameLog_.clear();
  return line;
}

void TraceWriter::WriteFrame() {
  if (!open()) return;
  const std::string line = MakeLine().dump();
  if (lineSink_) lineSink_(line);
  if (fd_ >= 0) WriteToFile(line);
}

}  // namespace tf
