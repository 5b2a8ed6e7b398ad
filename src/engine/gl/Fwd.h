#pragma once
// Forward declarations of the OpenGL device layer.
namespace tf {
struct GlFunctions;
class GlProgram;
class GlRenderDevice;
struct GlFrameStats;
struct GlTextureFormat;
}  // namespace tf
