/*
 * Lets headers name rendering types by pointer or reference without including their definitions;
 * code that touches a member or needs a size must include the defining header.
 */
#pragma once
// Forward declarations of the rendering layer.
#include <cstdint>

namespace tf {
using ShaderPropertyId = int32_t;
class Shader;
struct ShaderProperty;
class Material;
class Texture;
class Texture2D;
class RenderTexture;
struct RenderTextureDescriptor;
struct Sprite;
class Mesh;
class MeshFilter;
class Renderer;
class RenderLists;
class MeshRenderer;
class Light;
class ParticleSystem;
struct Particle;
class RenderDevice;
class NullRenderDevice;
class SceneRenderer;
struct RenderView;
struct LightData;
struct CameraData;
class GL;
}  // namespace tf
