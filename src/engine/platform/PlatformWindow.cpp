/*
 * Chooses the window backend, falling back from SDL to headless only when the caller set
 * onNoDisplay.
 */
#include "engine/platform/PlatformWindow.h"

#include <string>

#include "engine/platform/HeadlessWindow.h"
#include "engine/platform/SdlWindow.h"

namespace tf {

std::unique_ptr<PlatformWindow> OpenPlatformWindow(const WindowConfig& config) {
  if (config.headless) return HeadlessWindow::Create(config);
  if (!config.onNoDisplay) return SdlWindow::Create(config);
  std::string noDisplay;
  std::unique_ptr<SdlWindow> window = SdlWindow::Create(config, &noDisplay);
  // A null window without a no-display reason is another failure: the caller gets null, not the
  // fallback.
  if (window || noDisplay.empty()) return window;
  config.onNoDisplay(noDisplay);
  return HeadlessWindow::Create(config);
}

}  // namespace tf
