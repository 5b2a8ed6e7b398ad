/*
 * Clears through the current device after bringing its render target in line with
 * RenderTexture::active().
 */
#include "engine/render/GL.h"

#include "core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"

namespace tf {

void GL::Clear(bool clearDepth, bool clearColor, Color backgroundColor, float depth) {
  RenderDevice* device = RenderDevice::Current();
  if (!device) {
    Log::Error("GL::Clear: no render device");
    return;
  }
  RenderTexture* active = RenderTexture::active().get();
  // A null active target counts as a difference too, so the device goes back to the screen.
  if (device->renderTarget() != active) device->SetRenderTarget(active);
  device->Clear(clearDepth, clearColor, backgroundColor, depth);
}

}  // namespace tf
