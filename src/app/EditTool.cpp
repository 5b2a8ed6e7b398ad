#include "app/EditTool.h"

#include <memory>

#include "app/Registration.h"
#include "engine/data/AssetStore.h"
#include "engine/data/SceneEdit.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/gl/GlShaderCheck.h"
#include "engine/platform/HeadlessWindow.h"

namespace tf {

namespace {

// The offscreen context the shader check compiles on, opened once per run. The device's
// built-in shaders come from the same assets folder as the scenes.
class ShaderChecker {
 public:
  explicit ShaderChecker(const std::filesystem::path& assetsDir) : deviceAssets_(assetsDir) {}

  bool Check(const AssetStore& assets, const std::string& scene, std::string& error) {
    // A file that loads no shader needs no GL context (nor an assets folder with shaders).
    if (!HasLoadedShaders(assets)) return true;
    if (!Open()) {
      error = scene + ": cannot open an offscreen GL context to compile its shaders";
      return false;
    }
    return CheckLoadedShaders(assets, *device_, scene, error);
  }

 private:
  bool Open() {
    if (device_) return true;
    if (tried_) return false;
    tried_ = true;
    WindowConfig config;
    config.width = 16;
    config.height = 16;
    config.headless = true;
    window_ = HeadlessWindow::Create(config);
    if (window_) device_ = CreateGlDevice(*window_, deviceAssets_);
    return device_ != nullptr;
  }

  AssetStore deviceAssets_;
  bool tried_ = false;
  std::unique_ptr<HeadlessWindow> window_;
  std::unique_ptr<GlRenderDevice> device_;  // destroyed first, while its context lives
};

}  // namespace

EditToolRun RunEditTool(const std::filesystem::path& assetsDir,
                        const std::vector<std::string>& files) {
  RegisterAllComponents();
  EditToolRun run;
  std::error_code ec;
  const auto folder = std::filesystem::status(assetsDir, ec).type();
  if (folder != std::filesystem::file_type::directory) {
    run.err.push_back(
        "--assets " + assetsDir.string() + ": " +
        (folder == std::filesystem::file_type::not_found ? "no such folder" : "not a folder"));
    run.status = 1;
    return run;
  }
  ShaderChecker shaders(assetsDir);
  for (const std::string& file : files) {
    // A store per file, so each file's check sees the materials that file loads.
    const AssetStore assets(assetsDir);
    std::string rel, error;
    if (!assets.ToRelative(file, rel, error)) {
      run.err.push_back(file + ": " + error);
      run.status = 1;
      continue;
    }
    const EditResult r = ValidateDataFile(
        assets, rel, true, [&](std::string& why) { return shaders.Check(assets, rel, why); });
    if (!r.ok) run.err.push_back(r.error);
    // The rest of what the validation steps logged, against the file.
    bool first = true;
    for (const LogLine& line : r.log) {
      if (line.level == LogLevel::Error && first && !r.ok) {
        first = false;  // already the file's error line
      } else if (line.level == LogLevel::Info) {
        run.out.push_back(rel + ": " + line.text);
      } else {
        run.err.push_back(rel + ": " + LogLevelName(line.level) + ": " + line.text);
      }
    }
    if (!r.ok) {
      run.status = 1;
      continue;
    }
    run.out.push_back((r.changed ? "updated: " : "unchanged: ") + rel);
  }
  return run;
}

}  // namespace tf
