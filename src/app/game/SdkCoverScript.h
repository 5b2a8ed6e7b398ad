#pragma once
// SdkCoverScript: the social SDK's cover played from an input script, so its effect on the
// game (game time stands still while the SDK's own screens are up) can be tried in a QA run.
//
//   {"frame": 100, "action": "cover", "frames": 60}
//
// On frame 100 the offline social SDK covers the game; frames 101 to 160 run with game time
// standing still and frame 161 moves on again. Only the offline SDK can be told to cover; with
// another SDK in place the step is logged as an error and skipped.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tf {

class Engine;

struct ScriptedCover {
  uint64_t frame = 0;  // the frame on which the cover starts (the first frame is 1)
  int frames = 0;      // the frames it lasts (1 or more)
};

class SdkCoverScript {
 public:
  void Add(ScriptedCover cover) { covers_.push_back(cover); }
  const std::vector<ScriptedCover>& covers() const { return covers_; }

  // Plays the covers on their frames from now on. Call after AttachSdkServices, so a cover
  // starts after that frame's SDK callbacks and lasts the frames it names. The engine must not
  // outlive this script.
  void Attach(Engine& engine);

 private:
  void OnFrame();
  std::vector<ScriptedCover> covers_;
  size_t next_ = 0;
  bool attached_ = false;
};

}  // namespace tf
