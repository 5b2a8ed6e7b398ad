/*
 * Turns the command line into a GameOptions and decides when a windowed run has to go headless.
 * ParseGameOptions walks the arguments once, left to right, filling a local copy that is handed
 * out only when the whole walk succeeds; the first bad argument ends it with a message. The two
 * functions about a missing display work on a DisplayEnvironment, a snapshot of three environment
 * variables. HeadlessWithoutDisplay looks only at whether they are set and may change the options,
 * while HeadlessWithoutAnsweringDisplay just words the message once opening a window has failed.
 */
#include "app/game/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/Format.h"

namespace tf {

namespace {
// The number has to fill the whole string: from_chars stops at the first character it cannot use,
// so "12x" leaves p short of end and is refused. Leading spaces, a plus sign, an empty string and
// values beyond int fail too. A minus sign passes, so callers check the range themselves.
bool ParseInt(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

// A variable set to an empty string counts as unset, like a null pointer.
bool Set(const char* value) {
  return value && *value;
}

// stod throws on text without a number and on values out of range, hence the catch; used exposes
// trailing text, as in "1.5s". It also reads "nan" and "inf", and a nan would slip through the
// callers' range checks, since every < or > with it is false. A refused value may already have
// been written to out.
bool ParseDouble(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}
}  // namespace

const char* GameUsage() {
  return "usage: toyforge [--headless] [--frames N] [--fixed-dt S] [--scene PATH] "
         "[--assets DIR] [--input FILE] [--trace FILE]\n"
         "                [--size WxH] [--screenshots DIR] [--shots N,M,...] [--autoplay]\n"
         "                [--level N] [--antialias off|msaa2|msaa4|fxaa] [--render-scale R]\n"
         "                [--save FILE] [--fresh] [--pixel-ratio R] [--mute]\n"
         "  --headless     run without a window, with a fixed time step\n"
         "  --frames N     stop after N frames\n"
         "  --fixed-dt S   the fixed frame delta of headless runs in seconds (default 1/60)\n"
         "  --scene PATH   the scene file, relative to the assets folder\n"
         "  --assets DIR   the assets folder\n"
         "  --input FILE   play scripted pointer input (JSON; see the README)\n"
         "  --trace FILE   write one JSON line per frame (see the README)\n"
         "  --size WxH     the window or offscreen size in pixels (default 1280x720)\n"
         "  --screenshots DIR  write PNG screenshots into DIR (F12 in the window)\n"
         "  --shots N,M    the frames to keep (default: the last frame of a headless run)\n"
         "  --autoplay     a bot plays the stages, printing a line as it finishes each\n"
         "  --level N      start at the N-th level (1 is the first)\n"
         "  --antialias MODE  the 3D scene's anti-aliasing: off, msaa2, msaa4 or fxaa\n"
         "                 (default: the scene's FrameQuality)\n"
         "  --render-scale R  draw the 3D scene at R (0.25 to 1) of the screen's resolution;\n"
         "                 the interface stays at full resolution\n"
         "  --save FILE    keep progress in FILE: read at start, written as each level ends\n"
         "                 (the window's own save is $XDG_DATA_HOME/toyforge/save.json, or\n"
         "                 ~/.local/share/toyforge/save.json; headless and --autoplay runs\n"
         "                 keep none unless --save names one)\n"
         "  --fresh        start over: the save is not read, and is overwritten\n"
         "  --pixel-ratio R  pixels per density-independent unit (default: the display's)\n"
         "  --mute         no sound or music (headless runs are always silent)\n"
         "In the window, F1 shows or hides the frame-rate counter and M turns the sound off or "
         "on.\n";
}

std::optional<GameOptions> ParseGameOptions(const std::vector<std::string>& args,
                                            std::string& error) {
  GameOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Steps i onto the option's value, so the loop's own ++i then moves past both. The next
    // argument is taken whatever it looks like: "--save --mute" names a file "--mute". At the end
    // of the list it sets error and returns null, which the caller turns into nullopt.
    auto value = [&](const char* name) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = Format("{0} needs a value", name);
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--fresh") {
      o.fresh = true;
    } else if (a == "--save") {
      const std::string* v = value("--save");
      if (!v) return std::nullopt;
      // An empty save is the field's default and stands for no --save at all, so an empty name
      // could not be told apart from it.
      if (v->empty()) {
        error = "--save: expected a file name";
        return std::nullopt;
      }
      o.save = *v;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--help" || a == "-h") {
      // Help does not stop the walk: a bad option after it still fails the whole parse.
      o.help = true;
    } else if (a == "--frames") {
      const std::string* v = value("--frames");
      if (!v) return std::nullopt;
      // Zero is accepted. Negative numbers are refused, which keeps the default of -1 meaning that
      // no count was given.
      if (!ParseInt(*v, o.frames) || o.frames < 0) {
        error = Format("--frames: expected a whole number of frames, got '{0}'", *v);
        return std::nullopt;
      }
    } else if (a == "--fixed-dt") {
      const std::string* v = value("--fixed-dt");
      if (!v) return std::nullopt;
      if (!ParseDouble(*v, o.fixedDelta) || o.fixedDelta <= 0 || o.fixedDelta > 1) {
        error = Format("--fixed-dt: expected seconds between 0 and 1, got '{0}'", *v);
        return std::nullopt;
      }
    } else if (a == "--level") {
      const std::string* v = value("--level");
      if (!v) return std::nullopt;
      // Levels count from 1 here, leaving 0 to mean that the option was not given.
      if (!ParseInt(*v, o.level) || o.level < 1) {
        error = Format("--level: expected a level number, 1 for the first, got '{0}'", *v);
        return std::nullopt;
      }
    } else if (a == "--pixel-ratio") {
      const std::string* v = value("--pixel-ratio");
      if (!v) return std::nullopt;
      if (!ParseDouble(*v, o.pixelRatio) || o.pixelRatio < 0.5 || o.pixelRatio > 4) {
        error = Format("--pixel-ratio: expected a ratio between 0.5 and 4, got '{0}'", *v);
        return std::nullopt;
      }
    } else if (a == "--scene") {
      const std::string* v = value("--scene");
      if (!v) return std::nullopt;
      o.scene = *v;
    } else if (a == "--input") {
      const std::string* v = value("--input");
      if (!v) return std::nullopt;
      o.inputScript = *v;
    } else if (a == "--trace") {
      const std::string* v = value("--trace");
      if (!v) return std::nullopt;
      o.trace = *v;
    } else if (a == "--size") {
      const std::string* v = value("--size");
      if (!v) return std::nullopt;
      // Splits at the first lower-case x. "1280x720" has it at 4, giving "1280" and "720";
      // "1280x720x2" leaves "720x2" for the height, which ParseInt refuses. The range tests come
      // last in the chain because they need both numbers parsed.
      const size_t x = v->find('x');
      if (x == std::string::npos || !ParseInt(v->substr(0, x), o.width) ||
          !ParseInt(v->substr(x + 1), o.height) || o.width < 16 || o.height < 16 ||
          o.width > 8192 || o.height > 8192) {
        error = Format("--size: expected WIDTHxHEIGHT between 16 and 8192, got '{0}'", *v);
        return std::nullopt;
      }
    } else if (a == "--screenshots") {
      const std::string* v = value("--screenshots");
      if (!v) return std::nullopt;
      o.screenshots = *v;
    } else if (a == "--shots") {
      const std::string* v = value("--shots");
      if (!v) return std::nullopt;
      // For "1,60" the first comma is at 1, so the piece is "1" and start becomes 2; no comma
      // follows, so min turns npos into the size, 4, the piece is "60" and start ends at 5. The <=
      // matters for "1,": start equals the size, and the empty last piece is still looked at and
      // refused.
      size_t start = 0;
      while (start <= v->size()) {
        const size_t comma = std::min(v->find(',', start), v->size());
        int frame = 0;
        if (!ParseInt(v->substr(start, comma - start), frame) || frame < 1) {
          error = Format("--shots: expected frame numbers like 1,60,120, got '{0}'", *v);
          return std::nullopt;
        }
        // Frames stay in the order given, duplicates included. A second --shots adds to the list,
        // where other options that take a value replace the earlier one.
        o.screenshotFrames.push_back(static_cast<uint64_t>(frame));
        start = comma + 1;
      }
    } else if (a == "--antialias") {
      const std::string* v = value("--antialias");
      if (!v) return std::nullopt;
      static constexpr std::pair<const char*, Antialiasing> kModes[] = {
          {"off", Antialiasing::Off},
          {"msaa2", Antialiasing::Msaa2},
          {"msaa4", Antialiasing::Msaa4},
          {"fxaa", Antialiasing::Fxaa}};
      // Comparing a std::string with the table's pointer compares the text, not the addresses. The
      // match is exact, including case.
      const auto* mode = std::find_if(std::begin(kModes), std::end(kModes),
                                      [&](const auto& m) { return *v == m.first; });
      if (mode == std::end(kModes)) {
        error = Format("--antialias: expected off, msaa2, msaa4 or fxaa, got '{0}'", *v);
        return std::nullopt;
      }
      o.antialiasing = mode->second;
    } else if (a == "--render-scale") {
      const std::string* v = value("--render-scale");
      if (!v) return std::nullopt;
      double scale = 0.0;
      if (!ParseDouble(*v, scale) || scale < 0.25 || scale > 1.0) {
        error = Format("--render-scale: expected a scale between 0.25 and 1, got '{0}'", *v);
        return std::nullopt;
      }
      // The value is checked as a double and then narrowed; 0.25 and 1 are exact in a float, so
      // rounding cannot push it out of range. The optional stays unset when the option is absent,
      // which leaves the choice to the scene.
      o.renderScale = static_cast<float>(scale);
    } else if (a == "--assets") {
      const std::string* v = value("--assets");
      if (!v) return std::nullopt;
      o.assets = *v;
    } else {
      error = Format("unknown option '{0}'", a);
      return std::nullopt;
    }
  }
  return o;
}

DisplayEnvironment DisplayEnvironment::FromProcess() {
  // These pointers belong to the process environment and are not copied, so a later setenv or
  // putenv of the same variables can invalidate them.
  return {std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("SDL_VIDEODRIVER")};
}

namespace {
std::string RunningHeadless(std::string_view why) {
  return Format("no display found ({0}); running headless, as --headless does", why);
}
}  // namespace

std::string HeadlessWithoutDisplay(GameOptions& options, const DisplayEnvironment& env) {
  // An empty result means nothing was changed. That includes a run that was already headless, so
  // asking for --headless prints no notice and a second call stays silent.
  if (options.headless || Set(env.x11) || Set(env.wayland) || Set(env.sdlVideoDriver)) return {};
  options.headless = true;
  return RunningHeadless("DISPLAY and WAYLAND_DISPLAY are unset");
}

std::string HeadlessWithoutAnsweringDisplay(const DisplayEnvironment& env,
                                            std::string_view reason) {
  std::string named;
  const std::pair<const char*, const char*> vars[] = {{"DISPLAY", env.x11},
                                                      {"WAYLAND_DISPLAY", env.wayland},
                                                      {"SDL_VIDEODRIVER", env.sdlVideoDriver}};
  // With DISPLAY=:0 and WAYLAND_DISPLAY=wayland-0 this builds "DISPLAY=:0,
  // WAYLAND_DISPLAY=wayland-0"; the separator is left out while named is still empty.
  for (const auto& [name, value] : vars) {
    if (!Set(value)) continue;
    named += Format("{0}{1}={2}", named.empty() ? "" : ", ", name, value);
  }
  if (named.empty()) return RunningHeadless(reason);
  return RunningHeadless(Format("{0} gives no window: {1}", named, reason));
}

}  // namespace tf
