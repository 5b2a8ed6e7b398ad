#pragma once
// GL: immediate commands on the current render device's active target, for game code:
//
//   RenderTexture::SetActive(buffer);
//   GL::Clear(true, true, colors::clear);  // depth and colour
#include "core/Color.h"

namespace tf {

class GL {
 public:
  // Clears the active render target (RenderTexture::active(), else the screen). Logged and
  // skipped when no device is installed.
  static void Clear(bool clearDepth, bool clearColor, Color backgroundColor, float depth = 1.0f);
};

}  // namespace tf
