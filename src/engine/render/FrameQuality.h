#pragma once
// FrameQuality: how the frame's 3D scene is drawn, as scene data: its anti-aliasing and its
// render scale (the fraction of the screen's resolution the scene is drawn at, for phones whose
// GPU cannot fill every pixel; the interface is always drawn at the screen's full resolution).
// The game applies the first one in its scene to its device when the scene has loaded; the
// command line's --antialias and --render-scale win over it.
//
// A software rasteriser (Mesa's llvmpipe, where headless runs and screenshots are drawn) gets
// softwareAntialiasing instead: multisampling there costs as much again as the whole frame,
// while a GPU (and Chromium's SwiftShader behind WebGL) resolves it for next to nothing.
//
//   {"type": "FrameQuality",
//    "fields": {"antialiasing": "MSAA4", "softwareAntialiasing": "FXAA", "renderScale": 1}}
#include "engine/data/Enum.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"

namespace tf {

template <>
struct EnumNames<Antialiasing> {
  static constexpr EnumEntry<Antialiasing> entries[] = {{Antialiasing::Off, "Off"},
                                                        {Antialiasing::Msaa2, "MSAA2"},
                                                        {Antialiasing::Msaa4, "MSAA4"},
                                                        {Antialiasing::Fxaa, "FXAA"}};
};

class FrameQuality : public Component {
 public:
  static constexpr float kMinRenderScale = 0.25f;

  Antialiasing antialiasing = Antialiasing::Msaa4;
  Antialiasing softwareAntialiasing = Antialiasing::Fxaa;
  float renderScale = 1.0f;  // kMinRenderScale to 1

  static void Describe(TypeBuilder<FrameQuality>& b);
};

}  // namespace tf
