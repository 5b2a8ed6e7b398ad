#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace tf {

struct GameOptions {
  bool headless = false;
  int frames = -1;  // -1: until the window closes; headless runs default to kHeadlessFrames
  double fixedDelta = 1.0 / 60.0;
  std::string scene = "scenes/game.json";
  std::string assets;                      // empty: the assets folder the build was made with
  std::string inputScript;                 // --input: scripted pointer input (JSON)
  std::string trace;                       // --trace: one JSON line per frame
  int width = 1280, height = 720;          // --size WxH
  double pixelRatio = 0;                   // --pixel-ratio R: pixels per dp; 0: the window's
  std::string screenshots;                 // --screenshots DIR
  std::vector<uint64_t> screenshotFrames;  // --shots N,M,...: frames to keep (default: the last)
  bool autoplay = false;                   // --autoplay: the bot plays the stages
  bool mute = false;                       // --mute: no sound (M in the window toggles it)
  int level = 0;  // --level N: start at the N-th level (1 is the first); 0: the scene's own
  // --antialias MODE and --render-scale R: how the 3D scene is drawn; unset: as the scene's
  // FrameQuality says (or the device's defaults without one).
  std::optional<Antialiasing> antialiasing;
  std::optional<float> renderScale;
  std::string save;    // --save FILE: the save read at start and written as each level ends
  bool fresh = false;  // --fresh: the save is not read (and is overwritten)
  bool help = false;

  static constexpr int kHeadlessFrames = 300;
};

// Parses argv[1..]; on a bad option returns nothing and sets error to a one-line message.
std::optional<GameOptions> ParseGameOptions(const std::vector<std::string>& args,
                                            std::string& error);
const char* GameUsage();

// What the environment says about a display: the values of DISPLAY, WAYLAND_DISPLAY and
// SDL_VIDEODRIVER (null or empty when unset).
struct DisplayEnvironment {
  const char* x11 = nullptr;
  const char* wayland = nullptr;
  const char* sdlVideoDriver = nullptr;
  static DisplayEnvironment FromProcess();
};

// A windowed run with no display to open a window on runs headless instead: returns the line
// that says so (and sets options.headless), or an empty string when the options stand. A run
// that names an SDL video driver itself is left to that driver.
std::string HeadlessWithoutDisplay(GameOptions& options, const DisplayEnvironment& env);
// The line a windowed run says when the display the environment names did not answer (reason:
// why no window could be opened on it) and it runs headless instead; the same words as
// HeadlessWithoutDisplay's, with the display variables that are set and the reason in the
// brackets.
std::string HeadlessWithoutAnsweringDisplay(const DisplayEnvironment& env, std::string_view reason);

}  // namespace tf
