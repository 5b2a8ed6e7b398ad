#pragma once
// Forward declarations of the painting stage's types.

namespace tf {

class ModelPaintManager;
struct Settings;
class PaintablePart;
class PanelPainting;
class IPaintingSwitchboard;
struct ButtonRef;
class ColorsManager;
class PaletteCell;
class SDFBuffersManager;

}  // namespace tf
