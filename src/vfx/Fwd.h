#pragma once
// Forward declarations of the visual effects' types.

namespace tf {

class VFXFullscreen;
class VFXPanel;
class VFXElement;
class VFXLights;
class VFXLight;

}  // namespace tf
