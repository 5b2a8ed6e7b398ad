#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
  std::string screenshots;                 // --screenshots DIR
  std::vector<uint64_t> screenshotFrames;  // --shots N,M,...: frames to keep (default: the last)
  bool autoplay = false;                   // --autoplay: the bot plays the stages
  bool help = false;

  static constexpr int kHeadlessFrames = 300;
};

// Parses argv[1..]; on a bad option returns nothing and sets error to a one-line message.
std::optional<GameOptions> ParseGameOptions(const std::vector<std::string>& args,
                                            std::string& error);
const char* GameUsage();

}  // namespace tf
