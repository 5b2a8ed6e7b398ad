#pragma once
// GameRunner: makes the engine with every service wired into its frame phases, opens the
// window (or the offscreen context of a headless run) with its GL device, loads the scene and
// runs frames.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/game/Autoplay.h"
#include "app/game/FpsOverlay.h"
#include "app/game/Options.h"
#include "app/game/SaveStore.h"
#include "app/game/SdkCoverScript.h"
#include "app/game/TraceWriter.h"
#include "engine/audio/Audio.h"
#include "engine/data/AssetStore.h"
#include "engine/input/InputScript.h"
#include "engine/loop/Engine.h"
#include "engine/platform/FramePacer.h"
#include "engine/scene/Ref.h"
#include "flow/Fwd.h"

namespace tf {

class PlatformWindow;
class GlRenderDevice;
class SceneRenderer;
class HapticsSystem;

// The window's save places: --save's file, else the user's data folder (DefaultSavePath).
std::unique_ptr<SaveStore> FileSavePlace(const std::string& name);

class GameRunner {
 public:
  explicit GameRunner(const GameOptions& options);
  ~GameRunner();

  // Opens the window and its device, loads the scene and the input script and opens the
  // trace; false (with the reason logged) when any of them fails.
  bool Start();
  // Runs until the frame budget is spent or the window closes; returns the exit status: 1 when
  // a screenshot or the trace it was asked for could not be written, else 0.
  int Run();
  // One frame of Run: events, the engine's step (which renders), trace and screenshots, and the
  // present, which headless waits until the frame is drawn. last: the run's final frame. False
  // once the window is closed (nothing was run).
  bool RunFrame(bool last = false);
  // Sends the per-frame trace lines to sink as well as to --trace's file (call before Start).
  void SetTraceSink(TraceWriter::LineSink sink) { traceSink_ = std::move(sink); }
  // An --autoplay run's bot sends its moves to output instead of the input system (call
  // before Start).
  void SetAutoplayOutput(Autoplay::Output output) { autoplayOutput_ = std::move(output); }
  // Where the run says that it runs headless after all, because the display the environment
  // names did not answer (HeadlessWithoutAnsweringDisplay's line); a warning in the log unless
  // set (call before Start).
  using NoteSink = std::function<void(const std::string&)>;
  void SetNoteSink(NoteSink sink) { noteSink_ = std::move(sink); }
  // The window Start opened; null before.
  PlatformWindow* window() { return window_.get(); }
  // Frames rendered and presented so far.
  uint64_t framesPresented() const { return framesPresented_; }

  Engine& engine() { return *engine_; }
  // The GL device the frames are drawn with; null before Start.
  GlRenderDevice* device() { return device_.get(); }
  // Makes the store a run keeps its progress in, from --save's name (empty: the run's own
  // save); null when there is no place for one (said in a warning line). The window's are files
  // (FileSavePlace); the web page keeps its progress in the browser's storage (call before
  // Start).
  using SavePlace = std::function<std::unique_ptr<SaveStore>(const std::string& name)>;
  void SetSavePlace(SavePlace place) { savePlace_ = std::move(place); }
  // Where this run keeps its progress; null when it keeps none.
  const SaveStore* saveStore() const { return save_.get(); }
  // Writes the progress to the save now (a level's end, the window's close and the web page's
  // hiding do); false when it could not be written (said in one warning line, not repeated
  // while the writes go on failing). True when the run keeps no save.
  bool WriteSave();
  // The run's sound (its device is set by Start).
  AudioSystem& audio() { return AudioSystem::Of(*engine_); }
  // The run's vibrations (their device is set by Start).
  HapticsSystem& haptics();
  // The bot of an --autoplay run; null otherwise.
  const Autoplay* autoplay() const { return autoplay_.get(); }

 private:
  // An --assets folder that is missing or no folder is one error line naming it.
  bool CheckAssetsFolder() const;
  bool OpenDisplay();
  // Brings the screen's size, pixel ratio and safe area up to date with the window.
  void UpdateScreen();
  // The sound device: the null one headless, OpenAL in the window; muted by --mute.
  void OpenAudio();
  bool LoadScene();
  // The scene's FrameQuality (if any) and the command line's choices, onto the device.
  void ApplyFrameQuality();
  // Points the level flow at the level --level names; false (logged) when there is no such
  // level.
  bool ChooseLevel();
  // Decides where the run keeps its progress and puts the saved progress into the scene.
  void LoadSave();
  // Brings to the device, and makes, what play would otherwise make on first use mid-frame:
  // meshes, images, particle draw states, the scene's random numbers.
  void PrepareForPlay();
  void EndFrame(bool screenshotRequested);
  void WriteScreenshot();

  GameOptions options_;
  std::shared_ptr<AssetStore> assets_;  // the run's, shared with its engine
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PlatformWindow> window_;
  std::unique_ptr<GlRenderDevice> device_;
  std::unique_ptr<SceneRenderer> renderer_;
  std::unique_ptr<FpsOverlay> overlay_;
  InputScript script_;
  SdkCoverScript covers_;               // the script's cover steps
  std::unique_ptr<Autoplay> autoplay_;  // --autoplay
  Autoplay::Output autoplayOutput_;
  TraceWriter trace_;
  TraceWriter::LineSink traceSink_;
  FramePacer pacer_;
  NoteSink noteSink_;
  uint64_t framesPresented_ = 0;
  bool outputFailed_ = false;  // a screenshot could not be written
  SavePlace savePlace_;
  std::unique_ptr<SaveStore> save_;
  bool saveFailing_ = false;   // the last write of the save failed (and said so)
  Ref<GameManager> saveFlow_;  // the level flow whose level changes are level ends
  int32_t savedLevel_ = -1;    // the flow's level when the save was last read or written
};

}  // namespace tf
