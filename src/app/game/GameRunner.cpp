#include "app/game/GameRunner.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/Registration.h"
#include "app/game/InputScriptFile.h"
#include "app/game/SaveGame.h"
#include "assembly/AssemblyManager.h"
#include "assembly/ToyDropZone.h"
#include "core/Log.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Haptics.h"
#include "engine/audio/OpenAlAudioDevice.h"
#include "engine/cameras/CameraServices.h"
#include "engine/cameras/Screen.h"
#include "engine/data/SceneFile.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/gl/GlShaderCheck.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/physics/Physics.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/platform/Png.h"
#include "engine/random/RandomStream.h"
#include "engine/render/FrameQuality.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/scenerender/SceneRenderer.h"
#include "engine/sdk/Sdk.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBatchBuilder.h"
#include "flow/GameManager.h"
#include "paint/ModelPaintManager.h"
#include "paint/PaintablePart.h"
#include "shop/ToyShop.h"

namespace tf {

namespace {
// While a toy is being assembled: the group on display and the parts on the stand, by name,
// in the order they were put there (the stand itself comes first and is left out).
void TraceAssembly(const Scene& scene, Json& line) {
  // Both keys start as null, so the line still has them when the early return below is taken.
  line["group"] = nullptr;
  line["inPlace"] = nullptr;
  const AssemblyManager* manager = scene.FindObjectOfType<AssemblyManager>();
  if (!manager || !manager->enabled()) return;
  line["group"] = manager->activeGroup;
  Json names = Json::array();
  if (const ToyDropZone* zone = ToyDropZone::self.get()) {
    const auto& kids = zone->transform().children();
    for (size_t i = 1; i < kids.size(); ++i) {
      std::string name = kids[i]->object().name();
      // "(Clone)" is 7 characters long, so "Pin(Clone)" is traced as "Pin".
      if (name.ends_with("(Clone)")) name.resize(name.size() - 7);
      names.push_back(name);
    }
  }
  // An enabled manager gives an array, empty when there is no stand or nothing on it; null is left
  // to mean that no toy is being assembled.
  line["inPlace"] = std::move(names);
}

// While a toy is being painted: the part chosen for painting, by name, or null.
void TracePainting(Json& line) {
  line["paintPart"] = nullptr;
  const ModelPaintManager* manager = ModelPaintManager::self.get();
  if (!manager || !manager->enabled()) return;
  if (const PaintablePart* part = manager->currentPart()) line["paintPart"] = part->name();
}

// The effects started in the frame, by name; only in frames that started any.
void TraceSounds(const AudioSystem& audio, Json& line) {
  if (audio.startedThisFrame().empty()) return;
  Json names = Json::array();
  for (Effect e : audio.startedThisFrame())
    names.push_back(std::string(EffectName(e)));
  line["sounds"] = std::move(names);
}
}  // namespace

namespace {
constexpr uint64_t kReportEvery = 60;  // frames between frame-counter lines
}

GameRunner::GameRunner(const GameOptions& options)
    : options_(options),
      assets_(std::make_shared<AssetStore>(
          options.assets.empty() ? DefaultAssetsRoot() : std::filesystem::path(options.assets))) {
  RegisterAllComponents();
  EngineConfig config;
  config.fixedFrameDelta = options_.fixedDelta;
  engine_ = std::make_unique<Engine>(config, assets_);
  AttachInput(*engine_);
  AttachPhysics(*engine_);
  AttachUi(*engine_);
  AttachCameraServices(*engine_);
  AttachSdkServices(*engine_);
  AttachAudio(*engine_);
}

GameRunner::~GameRunner() {
  // The renderer unhooks itself; the device goes before the context it lives in.
  autoplay_.reset();  // stops feeding input before the engine goes
  overlay_.reset();
  renderer_.reset();
  SetTextMeasure(nullptr);  // the font's metrics were installed for this run's UI
  // The engine has to be reset by hand here: left to member destruction, which runs in reverse
  // order of declaration, it would outlive the device and the window. Resetting an empty pointer
  // does nothing, so this order also serves a run whose Start failed half way.
  engine_.reset();
  device_.reset();
  window_.reset();
}

bool GameRunner::OpenDisplay() {
  WindowConfig wc;
  wc.title = "Toyforge";
  wc.width = options_.width;
  wc.height = options_.height;
  wc.headless = options_.headless;
  // A display that does not answer makes the run headless, as no display at all does.
  wc.onNoDisplay = [this](const std::string& reason) {
    options_.headless = true;
    const std::string note =
        HeadlessWithoutAnsweringDisplay(DisplayEnvironment::FromProcess(), reason);
    if (noteSink_) {
      noteSink_(note);
    } else {
      Log::Warning("{0}", note);
    }
  };
  window_ = OpenPlatformWindow(wc);
  if (!window_) return false;
  device_ = CreateGlDevice(*window_, *assets_);
  if (!device_) return false;
  UpdateScreen();
  renderer_ = std::make_unique<SceneRenderer>(*engine_, *device_);
  AttachUiRendering(*renderer_, engine_->scene());
  return true;
}

void GameRunner::UpdateScreen() {
  Screen::SetResolution(window_->width(), window_->height());
  const double ratio = options_.pixelRatio > 0 ? options_.pixelRatio : window_->dpiScale();
  const float dpi = static_cast<float>(Screen::kDefaultDpi * (ratio > 0 ? ratio : 1.0));
  if (dpi != Screen::dpi()) Screen::SetDpi(dpi);
  const ScreenInsets insets{window_->safeLeft(), window_->safeTop(), window_->safeRight(),
                            window_->safeBottom()};
  if (!(insets == Screen::safeInsets())) Screen::SetSafeInsets(insets);
}

bool GameRunner::LoadScene() {
  const LoadResult r = LoadSceneFile(engine_->scene(), *assets_, options_.scene);
  if (!r) {
    Log::Error("{0}", r.error);
    return false;
  }
  // A shader that does not build, or disagrees with its GLSL, would draw nothing (or the wrong
  // thing) in play: refuse the run instead.
  std::string error;
  if (!CheckLoadedShaders(*assets_, *device_, options_.scene, error)) {
    Log::Error("{0}", error);
    return false;
  }
  Log::Info("Loaded {0}", options_.scene);
  ApplyFrameQuality();
  return true;
}

void GameRunner::ApplyFrameQuality() {
  Antialiasing antialiasing = device_->antialiasing();
  float scale = device_->renderScale();
  if (const FrameQuality* q = engine_->scene().FindObjectOfType<FrameQuality>(true)) {
    antialiasing = device_->softwareRasteriser() ? q->softwareAntialiasing : q->antialiasing;
    scale = q->renderScale;
  }
  if (options_.antialiasing) antialiasing = *options_.antialiasing;
  if (options_.renderScale) scale = *options_.renderScale;
  device_->SetSceneTarget(antialiasing, scale);
  Log::Info("The scene is drawn at {0}x{1} of the screen's {2}x{3}", device_->sceneWidth(),
            device_->sceneHeight(), device_->screenWidth(), device_->screenHeight());
}

// Runs after LoadScene, because the level flow it changes is an object of the loaded scene.
bool GameRunner::ChooseLevel() {
  if (options_.level == 0) return true;  // the level the scene data names
  GameManager* flow = engine_->scene().FindObjectOfType<GameManager>(true);
  if (!flow) {
    Log::Error("--level {0}: {1} has no level flow", options_.level, options_.scene);
    return false;
  }
  const int count = static_cast<int>(flow->levels.size());
  // With two levels, --level 3 is refused with "has 2 levels (1 to 2)". A scene with none gets its
  // own message, as "1 to 0" would make no sense.
  if (options_.level > count) {
    if (count == 0) {
      Log::Error("--level {0}: {1} has no levels", options_.level, options_.scene);
    } else {
      Log::Error("--level {0}: {1} has {2} level{3} (1 to {2})", options_.level, options_.scene,
                 count, count == 1 ? "" : "s");
    }
    return false;
  }
  flow->lvlIdx = options_.level - 1;  // the flow counts levels from 0
  return true;
}

std::unique_ptr<SaveStore> FileSavePlace(const std::string& name) {
  if (!name.empty()) return std::make_unique<FileSaveStore>(name);
  std::filesystem::path path = DefaultSavePath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (path.empty()) {
    Log::Warning("Neither XDG_DATA_HOME nor HOME is set: progress is not kept");
    return nullptr;
  }
  return std::make_unique<FileSaveStore>(std::move(path));
}

void GameRunner::LoadSave() {
  Scene& scene = engine_->scene();
  if (!SceneKeepsProgress(scene)) return;
  const SavePlace& place = savePlace_ ? savePlace_ : SavePlace(FileSavePlace);
  if (!options_.save.empty()) {
    save_ = place(options_.save);
  } else if (!options_.headless && !options_.autoplay) {
    save_ = place({});
  }
  if (!save_) return;
  KeepPaintForSaves(scene);  // the paint of the toys put on display goes into the save
  if (options_.fresh) {
    WriteSave();  // starting over replaces what was kept
    return;
  }
  bool unavailable = false;
  if (const auto record = ReadSave(*save_, SaveGameFacts::Of(scene), &unavailable)) {
    RestoreProgress(scene, *record);
    RestoreSettings(*engine_, record->settings);
    savedLevel_ = record->level;
    Log::Info("Progress from {0}: level {1}, money {2}", save_->Name(), record->level + 1,
              record->money);
  }
  if (unavailable) save_.reset();  // said once; the game plays on without a save
}

bool GameRunner::WriteSave() {
  if (!save_) return true;
  auto record = CaptureProgress(engine_->scene());
  if (!record) return true;
  record->settings = CaptureSettings(*engine_);
  savedLevel_ = record->level;
  std::string error;
  const bool written = tf::WriteSave(*save_, *record, error);
  if (!written && !saveFailing_) Log::Warning("Progress not saved: {0}", error);
  saveFailing_ = !written;
  return written;
}

bool GameRunner::CheckAssetsFolder() const {
  if (options_.assets.empty()) return true;
  std::error_code ec;
  const auto status = std::filesystem::status(options_.assets, ec);
  if (status.type() == std::filesystem::file_type::directory) return true;
  Log::Error("--assets {0}: {1}", options_.assets,
             status.type() == std::filesystem::file_type::not_found ? "no such folder"
             : ec && status.type() == std::filesystem::file_type::none
                 ? "cannot be read: " + ec.message()
                 : std::string("not a folder"));
  return false;
}

HapticsSystem& GameRunner::haptics() {
  return HapticsSystem::Of(*engine_);
}

void GameRunner::OpenAudio() {
  // Headless runs are silent: the null device hears what would play (the trace lists it).
  AudioSystem& audio = AudioSystem::Of(*engine_);
  if (options_.headless) {
    audio.SetDevice(std::make_unique<NullAudioDevice>());
  } else {
    audio.SetDevice(std::make_unique<OpenAlAudioDevice>());
  }
  audio.SetMuted(options_.mute);
  // Buzzes: the browser's vibration on the web page; headless and on the desktop the null
  // device, which records them.
  HapticsSystem& haptics = HapticsSystem::Of(*engine_);
  if (options_.headless) {
    haptics.SetDevice(std::make_unique<NullHapticsDevice>());
  } else {
    haptics.SetDevice(MakePlatformHapticsDevice());
  }
}

void GameRunner::PrepareForPlay() {
  Scene& scene = engine_->scene();
  // Every mesh the scene and its templates show goes to the device now: drawn for the first
  // time in play (a toy taken out of its box), it would be uploaded mid-frame. Particle systems
  // have their draw state built (GlRenderDevice::PrepareParticles), as they start drawing in
  // whatever frame they play.
  for (SceneObject* o : scene.AllObjects()) {
    if (const MeshFilter* filter = o->GetComponent<MeshFilter>(); filter && filter->mesh)
      device_->UploadMesh(*filter->mesh);
    for (const ParticleSystem* system : o->GetComponents<ParticleSystem>())
      if (system->material) device_->PrepareParticles(*system->material, system->maxParticles);
    // So do interface graphics with their own material (the painting colour's indicator).
    for (const Graphic* graphic : o->GetComponents<Graphic>())
      if (graphic->material) device_->PrepareUi(graphic->material);
  }
  // So does every image the load read: a sprite shown for the first time in play (a palette
  // cell's look, picked when the painting stage starts) would get its storage mid-frame.
  for (const auto& [path, image] : assets_->Cached(typeid(Texture2D)))
    std::const_pointer_cast<Texture2D>(std::static_pointer_cast<const Texture2D>(image))
        ->DeviceId(*device_);
  // The scene's random numbers are a service made on first use; the first use is in play.
  scene.services().Get<RandomStream>();
}

bool GameRunner::Start() {
  if (!CheckAssetsFolder() || !OpenDisplay()) return false;
  OpenAudio();  // before the scene, whose cues start the music on its first frame
  if (!LoadScene()) return false;
  LoadSave();  // before --level, which overrides the saved level
  if (!ChooseLevel()) return false;
  if (GameManager* flow = engine_->scene().FindObjectOfType<GameManager>(true)) {
    saveFlow_ = flow;
    savedLevel_ = flow->lvlIdx;  // the level the run starts at is not an ended level
  }
  PrepareForPlay();
  std::string error;
  if (!options_.inputScript.empty()) {
    if (!LoadInputScriptFile(options_.inputScript, script_, covers_, error)) {
      Log::Error("{0}", error);
      return false;
    }
    script_.Attach(InputSystem::Of(*engine_));
    covers_.Attach(*engine_);  // after the SDK services the constructor attached
  }
  if (options_.autoplay) {
    autoplay_ = std::make_unique<Autoplay>();
    if (autoplayOutput_) autoplay_->SetOutput(autoplayOutput_);
    autoplay_->Attach(InputSystem::Of(*engine_));
  }
  if (!options_.trace.empty() && !trace_.Open(options_.trace, error)) {
    Log::Error("{0}", error);
    return false;
  }
  if (traceSink_) trace_.Open(traceSink_);
  if (trace_.open()) {
    Scene& scene = engine_->scene();
    const AudioSystem& audio = AudioSystem::Of(*engine_);
    trace_.SetProbe([&scene, &audio](Json& line) {
      if (const GameManager* flow = scene.FindObjectOfType<GameManager>(true)) {
        line["level"] = flow->lvlIdx;
        line["state"] = std::string(GameManager::FlowStateName(flow->flowState()));
      }
      if (const ToyShop* shop = scene.FindObjectOfType<ToyShop>(true))
        line["money"] = shop->totalMoney;
      TraceAssembly(scene, line);
      TracePainting(line);
      TraceSounds(audio, line);
    });
  }
  if (!options_.screenshots.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options_.screenshots, ec);
    if (ec) {
      Log::Error("{0}: cannot be created: {1}", options_.screenshots, ec.message());
      return false;
    }
  }
  if (!options_.headless) overlay_ = std::make_unique<FpsOverlay>(engine_->scene());
  return true;
}

void GameRunner::WriteScreenshot() {
  const int w = window_->width(), h = window_->height();
  std::vector<uint8_t> rgba;
  device_->SetRenderTarget(nullptr);
  if (!device_->ReadPixels(0, 0, w, h, rgba)) {
    Log::Error("Screenshot of frame {0} could not be read back", Time::frameCount());
    outputFailed_ = true;
    return;
  }
  const std::string path =
      (std::filesystem::path(options_.screenshots) / Format("frame_{0}.png", Time::frameCount()))
          .string();
  if (WritePng(path, w, h, rgba)) {
    Log::Info("Screenshot {0}", path);
  } else {
    outputFailed_ = true;  // WritePng said why, in one line
  }
}

void GameRunner::EndFrame(bool screenshotRequested) {
  trace_.WriteFrame();
  const uint64_t frame = Time::frameCount();
  // Without a screenshots folder, F12 and --shots have no effect. A frame that is both requested
  // and listed is still written once.
  if (!options_.screenshots.empty()) {
    const auto& at = options_.screenshotFrames;
    if (screenshotRequested || std::find(at.begin(), at.end(), frame) != at.end())
      WriteScreenshot();
  }
  if (frame % kReportEvery == 0) Log::Info("frame {0} at {1} s", frame, Time::time());
}

bool GameRunner::RunFrame(bool last) {
  if (!window_->PollEvents(InputSystem::Of(*engine_))) return false;
  if (window_->WasResized()) device_->Resize(window_->width(), window_->height());
  UpdateScreen();
  bool shot = window_->KeyPressed(Key::F12);
  if (overlay_ && window_->KeyPressed(Key::F1)) overlay_->Toggle();
  if (window_->KeyPressed(Key::M)) {
    AudioSystem& audio = AudioSystem::Of(*engine_);
    audio.SetMuted(!audio.muted());
  }
  if (options_.headless) {
    engine_->Step();
  } else {
    engine_->StepRealTime(pacer_.BeginFrame());
    if (overlay_) overlay_->Show(pacer_.fps());
  }
  // The last frame of a headless run with screenshots asked for is always kept.
  shot = shot || (options_.headless && options_.screenshotFrames.empty() && last);
  // Counts of folded repeats still held back go into the last frame's trace line.
  if (last) Log::FlushRepeats();
  EndFrame(shot);
  // A level has ended when the flow moves on to another level.
  if (save_) {
    const GameManager* flow = saveFlow_.get();
    if (flow && flow->lvlIdx != savedLevel_ && flow->flowState() != GameManager::FlowState::Idle)
      WriteSave();
  }
  // Headless this waits for the frame to be drawn, so nothing is left queued for later.
  window_->SwapBuffers();
  ++framesPresented_;
  return true;
}

int GameRunner::Run() {
  const int budget = options_.frames >= 0 ? options_.frames
                     : options_.headless  ? GameOptions::kHeadlessFrames
                                          : -1;
  for (int frame = 0; budget < 0 || frame < budget; ++frame)
    if (!RunFrame(budget > 0 && frame == budget - 1)) break;
  if (!options_.headless) WriteSave();  // the window closes
  Log::FlushRepeats();
  Log::Info("Ran {0} frames{1}", framesPresented_, options_.headless ? " headless" : "");
  // Output that was asked for and could not be written fails the run (each said why).
  return outputFailed_ || trace_.failed() ? 1 : 0;
}

}  // namespace tf
