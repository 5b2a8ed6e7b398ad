/*
 * Chooses the backend from config.headless alone; a null from either Create is passed on, with no
 * fallback.
 */
#include "engine/platform/PlatformWindow.h"

#include "engine/platform/HeadlessWindow.h"
#include "engine/platform/SdlWindow.h"

namespace tf {

std::unique_ptr<PlatformWindow> OpenPlatformWindow(const WindowConfig& config) {
  if (config.headless) return HeadlessWindow::Create(config);
  return SdlWindow::Create(config);
}

}  // namespace tf
