#pragma once
// GameRunner: makes the engine with every service wired into its frame phases, loads the scene
// and runs frames, in a window or headless.
#include <memory>

#include "app/game/Options.h"
#include "app/game/TraceWriter.h"
#include "engine/data/AssetStore.h"
#include "engine/input/InputScript.h"
#include "engine/loop/Engine.h"

namespace tf {

class GameRunner {
 public:
  explicit GameRunner(const GameOptions& options);
  ~GameRunner();

  // Loads the scene, the input script and opens the trace; false (with the error logged) when
  // any of them cannot be.
  bool LoadScene();
  // Runs until the frame budget is spent or the window closes; returns the exit status.
  int Run();

  Engine& engine() { return *engine_; }

 private:
  int RunHeadless();
  int RunWindowed();
  void EndFrame();

  GameOptions options_;
  AssetStore assets_;
  std::unique_ptr<Engine> engine_;
  InputScript script_;
  TraceWriter trace_;
};

}  // namespace tf
