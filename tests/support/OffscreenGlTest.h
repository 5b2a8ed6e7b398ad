#pragma once
// The base of render tests: an offscreen GL device of a given size that loads the game's own
// shaders, and an engine drawing through it; both read the game's assets through one store
// (assets_), which shaders the tests load by name come from too. Opened in a fixture's SetUp and
// closed in its TearDown, in the order the device needs (renderer and engine before the device, the
// device before its context).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/cameras/Screen.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/loop/Engine.h"
#include "engine/platform/HeadlessWindow.h"
#include "engine/scenerender/SceneRenderer.h"
#include "support/OffscreenGl.h"

namespace tf {

class OffscreenGlTest : public ::testing::Test {
 protected:
  // The device alone; false when no offscreen context can be made here.
  bool OpenDevice(int width, int height) {
    device_ = OpenOffscreenGl(width, height, window_, *assets_);
    return device_ != nullptr;
  }
  // A fresh engine whose scene draws through the device, at the device's size.
  void StartEngine(int width, int height, const EngineConfig& config = {}) {
    renderer_.reset();
    engine_ = std::make_unique<Engine>(config, assets_);
    Screen::SetResolution(width, height);
    renderer_ = std::make_unique<SceneRenderer>(*engine_, *device_);
  }
  bool OpenOffscreen(int width, int height) {
    if (!OpenDevice(width, height)) return false;
    StartEngine(width, height);
    return true;
  }
  void CloseOffscreen() {
    renderer_.reset();
    engine_.reset();
    device_.reset();
    window_.reset();
  }

  std::shared_ptr<AssetStore> assets_ = std::make_shared<AssetStore>(TF_ASSETS_DIR);
  std::unique_ptr<HeadlessWindow> window_;
  std::unique_ptr<GlRenderDevice> device_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<SceneRenderer> renderer_;
};

}  // namespace tf
