#pragma once
// The game's own scene (scenes/game.json) wired as the game binary wires it, drawn by a device
// the benchmark brings, and played in steady play: the unpacking stage waits for taps while the
// pointer moves on a slow circle over the table (hover, UI hit tests, the camera director,
// particles and effects all run).
#include <functional>
#include <memory>
#include <string>

#include "engine/data/AssetStore.h"
#include "engine/loop/Engine.h"
#include "engine/render/RenderDevice.h"
#include "engine/scenerender/SceneRenderer.h"

namespace tf::bench {

class GameSceneBench {
 public:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;

  GameSceneBench();
  ~GameSceneBench();
  GameSceneBench(const GameSceneBench&) = delete;
  GameSceneBench& operator=(const GameSceneBench&) = delete;

  // Loads the scene onto device and settles it until the frame of pins waits for the first
  // tap; false with error when the scene does not load. present, when given, ends every
  // frame (a window's present, so no frame is left queued in the driver).
  bool Open(RenderDevice& device, std::string& error, std::function<void()> present = {});
  // One frame of steady play, presented.
  void Step();

 private:
  std::shared_ptr<AssetStore> assets_;  // the run's, shared with its engine
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<SceneRenderer> renderer_;
  std::function<void()> present_;
  int frame_ = 0;
};

}  // namespace tf::bench
