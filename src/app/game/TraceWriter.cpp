/*
 * Gathers log text between frames and turns it, together with the clock, the live camera and the
 * probe's values, into one JSON object per frame. Both ways of opening share one log sink, whose
 * buffer is emptied each time a line is built.
 */
#include "app/game/TraceWriter.h"

#include "core/Format.h"
#include "core/Log.h"
#include "engine/cameras/CameraDirector.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/time/Time.h"

namespace tf {

TraceWriter::~TraceWriter() {
  // The sink's callback holds this object's address, so it must not outlive the object.
  if (sink_ >= 0) Log::RemoveSink(sink_);
}

bool TraceWriter::Open(const std::string& path, std::string& error) {
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error = Format("{0}: cannot be written", path);
    return false;
  }
  CaptureLog();
  return true;
}

void TraceWriter::Open(LineSink sink) {
  lineSink_ = std::move(sink);
  CaptureLog();
}

void TraceWriter::CaptureLog() {
  if (sink_ >= 0) return;
  sink_ = Log::AddSink([this](const LogLine& line) {
    frameLog_.push_back(Format("[{0}] {1}", LogLevelName(line.level), line.text));
  });
}

Json TraceWriter::MakeLine() {
  Json line;
  line["frame"] = Time::frameCount();
  line["time"] = DoubleToJson(Time::timeAsDouble());
  // Set to null first, so the keys are there even when no probe fills them.
  line["level"] = nullptr;
  line["state"] = nullptr;
  line["money"] = nullptr;
  const CameraDirector* director = CameraDirector::Main();
  const VirtualCamera* live = director ? director->ActiveVirtualCamera() : nullptr;
  line["camera"] = live ? Json(live->name()) : Json(nullptr);
  if (probe_) probe_(line);
  line["log"] = frameLog_;
  // Building a line uses up the log: a second call in the same frame finds only what was logged
  // since.
  frameLog_.clear();
  return line;
}

void TraceWriter::WriteFrame() {
  if (!open()) return;
  const std::string line = MakeLine().dump();
  if (lineSink_) lineSink_(line);
  if (out_.is_open()) {
    out_ << line << '\n';
    out_.flush();
  }
}

}  // namespace tf
