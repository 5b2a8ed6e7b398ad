/*
 * Turns JSON text into timed pointer steps and cover steps, held in two separate containers. The
 * loader reads a file within a size limit and hands its text to the parser, which checks each step
 * in turn and adds it as soon as it passes. The first fault ends the parse with false and a
 * message giving the file and the place in the JSON. Nothing is rolled back, so after a failure
 * the containers can already hold the steps before the bad one.
 */
#include "app/game/InputScriptFile.h"

#include <cstddef>

#include "core/FileRead.h"
#include "core/Format.h"
#include "engine/types/Json.h"

namespace tf {

namespace {

// A cover longer than a day of frames at 60 per second is a typing slip.
constexpr uint64_t kMaxCoverFrames = 60 * 60 * 60 * 24;
// A pointer position far past any screen is a typing slip (1e300 would become infinity).
constexpr double kMaxPixel = 100000;

// Returns false in every case, so a check can set the message and leave the parser in one return
// statement.
bool Fail(std::string& error, std::string_view file, const std::string& path,
          std::string_view message) {
  error = Format("{0}: {1}: {2}", file, path, message);
  return false;
}

// Leaves kind untouched when the word is unknown. "cover" is unknown here too, because the parser
// takes cover steps out before calling this.
bool ParseKind(const std::string& s, PointerEvent::Kind& kind) {
  if (s == "press")
    kind = PointerEvent::Kind::Down;
  else if (s == "move")
    kind = PointerEvent::Kind::Move;
  else if (s == "release")
    kind = PointerEvent::Kind::Up;
  else if (s == "cancel")
    kind = PointerEvent::Kind::Cancel;
  else
    return false;
  return true;
}

}  // namespace

bool ParseInputScript(std::string_view text, std::string_view file, InputScript& script,
                      SdkCoverScript& covers, std::string& error) {
  Json doc;
  std::string where, why;
  if (!ParseJson(text, doc, where, why)) {
    error =
        where.empty() ? Format("{0}: {1}", file, why) : Format("{0}: {1}: {2}", file, where, why);
    return false;
  }
  // The order matters: the key is looked up only once doc is known to be an object that contains
  // it.
  if (!doc.is_object() || !doc.contains("steps") || !doc["steps"].is_array())
    return Fail(error, file, "/steps", "expected an array of steps");
  const Json& steps = doc["steps"];
  for (size_t i = 0; i < steps.size(); ++i) {
    const Json& s = steps[i];
    const std::string at = JsonChild("/steps", i);
    if (!s.is_object()) return Fail(error, file, at, "expected an object");
    ScriptedPointer step;
    // The unsigned test turns away negative and fractional numbers, so the conversion below is
    // exact; zero passes it and needs its own check.
    if (!s.contains("frame") || !s["frame"].is_number_unsigned())
      return Fail(error, file, JsonChild(at, "frame"), "expected a frame number (1 or more)");
    step.frame = s["frame"].get<uint64_t>();
    if (step.frame == 0) return Fail(error, file, JsonChild(at, "frame"), "frames start at 1");
    // An action that is not a string simply compares unequal here and is rejected by the is_string
    // test further down.
    if (s.contains("action") && s["action"] == "cover") {
      const Json* frames = s.contains("frames") ? &s["frames"] : nullptr;
      if (!frames || !frames->is_number_unsigned() || frames->get<uint64_t>() == 0 ||
          frames->get<uint64_t>() > kMaxCoverFrames)
        return Fail(error, file, JsonChild(at, "frames"),
                    Format("expected the frames the cover lasts (1 to {0})", kMaxCoverFrames));
      // The limit checked above is 60 * 60 * 60 * 24 = 5184000, which fits an int, so the
      // narrowing loses nothing.
      covers.Add({step.frame, frames->get<int>()});
      continue;
    }
    if (!s.contains("action") || !s["action"].is_string() ||
        !ParseKind(s["action"].get<std::string>(), step.kind))
      return Fail(error, file, JsonChild(at, "action"),
                  "expected \"press\", \"move\", \"release\", \"cancel\" or \"cover\"");
    // "at" wins when both targets are given: "object" is then ignored, and a malformed "at" is an
    // error, not a reason to fall back.
    if (s.contains("at")) {
      const Json& p = s["at"];
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
        return Fail(error, file, JsonChild(at, "at"), "expected [x, y] in pixels");
      for (size_t k = 0; k < 2; ++k) {
        const double v = p[k].get<double>();
        // Tested as a double, before the narrowing to float below; both limits are themselves
        // allowed.
        if (!(v >= -kMaxPixel && v <= kMaxPixel))
          return Fail(error, file, JsonChild(JsonChild(at, "at"), k),
                      Format("expected a pixel coordinate from {0} to {1}", -kMaxPixel, kMaxPixel));
      }
      step.position = Vec2{p[0].get<float>(), p[1].get<float>()};
    } else if (s.contains("object") && s["object"].is_string() &&
               !s["object"].get<std::string>().empty()) {
      step.objectName = s["object"].get<std::string>();
    } else {
      return Fail(error, file, at, "expected \"at\" or \"object\"");
    }
    if (s.contains("device")) {
      const Json& d = s["device"];
      if (d == "mouse")
        step.source = PointerEvent::Source::Mouse;
      else if (d == "touch")
        step.source = PointerEvent::Source::Touch;
      else
        return Fail(error, file, JsonChild(at, "device"), "expected \"mouse\" or \"touch\"");
    }
    // The range is tested on the 64-bit value, so a huge id cannot wrap into 0 to 9 when read as
    // an int.
    if (s.contains("finger")) {
      if (!s["finger"].is_number_unsigned() || s["finger"].get<uint64_t>() > 9)
        return Fail(error, file, JsonChild(at, "finger"), "expected a finger id from 0 to 9");
      step.id = s["finger"].get<int>();
    }
    script.Add(std::move(step));
  }
  return true;
}

bool LoadInputScriptFile(const std::string& path, InputScript& script, SdkCoverScript& covers,
                         std::string& error) {
  // A script is a few steps a line; the limit keeps a wrong path from pulling in something huge.
  constexpr size_t kMaxScriptBytes = size_t{16} << 20;
  std::string text, why;
  if (!ReadRegularFile(path, text, why, kMaxScriptBytes)) {
    error = Format("{0}: cannot be read: {1}", path, why);
    return false;
  }
  return ParseInputScript(text, path, script, covers, error);
}

}  // namespace tf
