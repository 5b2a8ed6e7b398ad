#pragma once
// An offscreen GL context of a given size and the game's GL device on it, its built-in shaders
// read from assets, for render tests and GL benchmarks. The device is null when no context can
// be made here; the window must outlive the device.
#include <memory>

#include "engine/data/AssetStore.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/platform/HeadlessWindow.h"

namespace tf {

inline std::unique_ptr<GlRenderDevice> OpenOffscreenGl(int width, int height,
                                                       std::unique_ptr<HeadlessWindow>& window,
                                                       const AssetStore& assets) {
  WindowConfig config;
  config.headless = true;
  config.width = width;
  config.height = height;
  window = HeadlessWindow::Create(config);
  return window ? CreateGlDevice(*window, assets) : nullptr;
}

}  // namespace tf
