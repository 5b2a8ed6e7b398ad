#pragma once
// GlRenderDevice: the RenderDevice that draws with OpenGL 3.3 core (desktop) or OpenGL ES 3.0
// (EGL offscreen, WebGL2), from one set of shader sources.
//
// Sections: making one; frames and size; storage; targets, clears and reading back; drawing;
// figures of the last frame; private state (by the .cpp file that owns it).
//
// Implementation files:
//   GlRenderDevice.cpp  construction, frames, the screen framebuffer, targets, clears, reading
//   GlResources.cpp     textures, render textures (formats), meshes, programs, the glyph atlas
//   GlDraw.cpp          state cache, material uniforms, meshes, particles, the feedback copy,
//                       clears of targets still being drawn into
//   GlUi.cpp            the UI batch
//   GlFrame.cpp         the scene target and its presenting, the interface's reduced-resolution
//                       effect layer
//   GlShadow.cpp        the key light's shadow map
//
//   auto device = CreateGlDevice(window, engine.assets());  // null (logged) when unusable
//   SceneRenderer renderer(engine, *device);
//
// The screen: on the desktop the default framebuffer; headless (offscreen) the device draws the
// screen into a framebuffer of its own at the window's size, so ReadPixels and screenshots see
// it. Blending: opaque queues draw without blending; transparent queues (>= 2500), particles
// and the UI blend by alpha; a material whose "_Additive" is at least 0.5 blends additively.
// Mesh faces are culled as the material's shader asks (Shader::cull): the engine's meshes
// turn their front faces clockwise on screen; particles and the UI are never culled. Reading
// the screen back gives opaque pixels (alpha 255), as a window shows them.
//
// Light: the lit shaders light in linear space, so the device hands them the lights' and the
// ambient's colours turned linear (scene data writes them sRGB). The first directional light
// is the key light, the second the rim light. The key light's shadow map is a depth texture
// (24 bits, compared in the sampler with bilinear filtering) bound on kShadowUnit for every
// program that samples u_ShadowMap. Lit shaders are built with TF_SHADOWS 1 and 0: a draw that
// receives the frame's shadow uses the first, every other draw (no pass this frame, or a
// renderer that receives none) the second, which does not sample the map at all, so surfaces
// that need no shadow cost no more than before.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gl/Fwd.h"
#include "engine/gl/GlFunctions.h"
#include "engine/gl/GlProgram.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTextureDescriptor.h"

namespace tf {

class AssetStore;
class Shader;

// What one frame cost, counted from BeginFrame to EndFrame.
struct GlFrameStats {
  int drawCalls = 0;
  // Program, texture, vertex array, framebuffer, blend, depth and culling state switches.
  int stateChanges = 0;
  // Draws that sampled the texture they drew into.
  int feedbackCopies = 0;
  // Render textures copied for sampling (see GlDraw.cpp).
  int textureCopies = 0;
  int bufferUploads = 0;
  // Clears that waited for draws into their target (see GlDraw.cpp).
  int clearWaits = 0;
  // Shader programs compiled and linked (a stall of tens of milliseconds on the rasteriser).
  int programBuilds = 0;
  // The scene target put on the screen (0 or 1).
  int scenePresents = 0;
  // Shadow passes whose map was drawn, and passes that found the newest map holding the
  // same casters in the same places and kept it.
  int shadowMapDraws = 0;
  int shadowMapKeeps = 0;
  // Interface draws drawn again into their effect layer, and blended from a kept layer.
  int effectLayerDraws = 0;
  int effectLayerReuses = 0;
  // Effect layers blended in by the pass that put the scene on the screen (0 or 1).
  int effectLayerFolds = 0;
};

// The GL storage a render texture format maps to on this context.
struct GlTextureFormat {
  GLenum internalFormat = GL_RGBA8;
  GLenum format = GL_RGBA;
  GLenum type = GL_UNSIGNED_BYTE;
  bool isFloat = false;    // read back as floats
  bool filterable = true;  // false: sampled nearest only
};

// The float property that makes a material blend additively (at least 0.5); the device reads
// it from the material, so a shader may declare it without a uniform.
inline constexpr const char* kAdditiveProperty = "_Additive";
// An interface material with this float below 1 draws through the effect layer at that
// fraction of the target's resolution (see above); read the same way.
inline constexpr const char* kResolutionProperty = "_Resolution";

class GlRenderDevice final : public RenderDevice {
 public:
  struct Config {
    GlGetProcAddress getProcAddress;
    GraphicsApi api = GraphicsApi::OpenGLES30;
    int width = 1280;
    int height = 720;
    // Draw the screen into the device's own framebuffer (headless runs).
    bool offscreenScreen = true;
    // The scene target (see above); off and 1: the scene is drawn straight to the screen.
    Antialiasing antialiasing = Antialiasing::Off;
    float renderScale = 1.0f;
  };

  // Loads the functions, and the built-in shaders from assets, with the context current. Check
  // ok(): a device that failed (logged) draws nothing.
  GlRenderDevice(Config config, const AssetStore& assets);
  // Frees every GL object it made; the context must still be current.
  ~GlRenderDevice() override;

  bool ok() const { return ok_; }
  GraphicsApi api() const { return config_.api; }
  // New screen size (the window was resized); the offscreen screen is remade at that size.
  void Resize(int width, int height);
  // The scene target's anti-aliasing and render scale (clamped to 0.25..1); remade at once. Set
  // between frames.
  void SetSceneTarget(Antialiasing antialiasing, float renderScale);
  Antialiasing antialiasing() const { return config_.antialiasing; }
  float renderScale() const { return config_.renderScale; }
  // The size the scene is drawn at: the scene target's, or the screen's without one.
  int sceneWidth() const;
  int sceneHeight() const;
  // Whether the context draws on the CPU (Mesa's llvmpipe or softpipe, SwiftShader), by its
  // GL_RENDERER; WebGL names no renderer, so a page's context never says so.
  bool softwareRasteriser() const { return softwareRasteriser_; }
  // Multisampled scene targets get at most this many samples here (GL_MAX_SAMPLES).
  int maxSamples() const { return maxSamples_; }
  // Builds the shader's program now (once, kept for drawing) and compares its declaration with
  // the program's active uniforms. False with one line in error when its sources cannot be
  // read, compiled or linked ("fragment stage does not compile: ..." with the compiler's log
  // folded onto the line), or when a declared property disagrees with the GLSL: its type does
  // not match the uniform's ("/properties/0 (\"_MainTex\"): declared a float, but the GLSL has
  // a sampler2D _MainTex"), neither source names it, or a texture is not sampled. Shaders
  // without sources draw with the lit program and always pass.
  bool CheckShader(const std::shared_ptr<Shader>& shader, std::string& error);

  // --- RenderDevice ---
  void BeginFrame() override;
  void EndFrame() override;
  int screenWidth() const override { return width_; }
  int screenHeight() const override { return height_; }

  DeviceTextureId CreateTexture(const Texture2D& texture) override;
  void UpdateTexture(DeviceTextureId id, const Texture2D& texture) override;
  DeviceTextureId CreateRenderTexture(const RenderTexture& texture) override;
  void ReleaseTexture(DeviceTextureId id) override;
  void UploadMesh(const Mesh& mesh) override;

  void SetRenderTarget(RenderTexture* target) override;
  void Clear(bool clearDepth, bool clearColor, Color color, float depth = 1.0f) override;
  void SetCamera(const CameraData& camera) override;
  void SetLights(const std::vector<LightData>& lights) override;
  bool BeginShadowPass(const ShadowView& view) override;
  void DrawShadowCaster(const Mesh& mesh, const Mat4& localToWorld) override;
  void EndShadowPass() override;
  void SetReceiveShadows(bool receive) override { receiveShadows_ = receive; }
  void DrawMesh(const Mesh& mesh, const Material& material, const Mat4& localToWorld) override;
  void DrawParticles(const ParticleSystem& system, const Material& material) override;
  void DrawUi(const UiBatch& batch) override;
  void PresentScene() override;
  bool ReadPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) override;

  // --- Preparing draws before play ---
  // Draws a particle of no size with the material into the screen, so the driver's
  // state for it is built now rather than on the system's first draw in play, and makes room
  // for maxParticles in the particle streaming lists.
  void PrepareParticles(const Material& material, int maxParticles);
  // Draws an interface quad of no size with the material onto the screen, as a graphic with
  // its own material and no picture draws, so the driver's state for it is built now rather
  // than in the frame the graphic first shows.
  void PrepareUi(const std::shared_ptr<Material>& material);

  // --- Figures ---
  // The frame in progress, and the last one finished.
  const GlFrameStats& frameStats() const { return stats_; }
  const GlFrameStats& lastFrameStats() const { return lastStats_; }
  // The GL format a render texture format gets here (RGBA8 where the context cannot render it).
  GlTextureFormat FormatFor(RenderTextureFormat format);
  // The GL name of a texture's storage (tests and tools); 0 when unknown.
  GLuint GlTextureName(DeviceTextureId id) const;

 private:
  enum class Blend { Opaque, Alpha, Additive };
  struct Tex {
    GLuint texture = 0;
    int width = 0, height = 0;
    GlTextureFormat format;
    bool mipmaps = false;
    // Sampler settings as last set on the texture object, and on a render texture's copy.
    GLint minFilter = -1, magFilter = -1, wrap = -1;
    GLint copyMinFilter = -1, copyMagFilter = -1, copyWrap = -1;
    // Render textures: the framebuffer, its depth buffer, and the copy that draws sample
    // (see SampledName). writes counts what has gone into the texture (its first clear is one),
    // copied is the count the copy holds.
    bool render = false;
    GLuint fbo = 0, depth = 0;
    GLuint scratch = 0, scratchFbo = 0;
    uint64_t writes = 1, copied = 0;
    // The frame (frameSerial_) it was last drawn or cleared into.
    uint64_t writtenInFrame = 0;
    // The frame (frameSerial_) it was last drawn into; 0: not since the device last waited.
    uint64_t drawnInFrame = 0;
  };
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = ~0ull;
    GLsizei indexCount = 0;
  };
  struct ProgramEntry {
    std::shared_ptr<Shader> shader;  // kept alive so the key is never reused
    bool sourceless = false;         // declares properties only: draws with the lit program
    bool perLightCount = false;      // built per point-light count (its sources are kept)
                                     // and with and without the shadow (TF_SHADOWS)
    std::unique_ptr<GlProgram> program;
    std::string vertex, fragment;
    // Per point-light count, without the shadow and then with it: no light and one are built
    // with the shader, more on first use; a variant that failed to build is not retried.
    static constexpr size_t kVariants = 2 * (kMaxPointLights + 1);
    std::array<std::unique_ptr<GlProgram>, kVariants> byLights;
    std::array<bool, kVariants> failed{};
    std::string error;  // why the program was not built, one line
  };
  struct AtlasTex {
    GLuint texture = 0;
    uint64_t version = 0;
    int width = 0, height = 0;
  };
  struct DynamicBuffer {
    GLuint vao = 0, vbo = 0, ibo = 0;
    size_t vboBytes = 0, iboBytes = 0;
  };
  // Uploads bind on the last unit, so the units materials use keep their textures.
  static constexpr int kUploadUnit = 15;
  struct State {
    GLuint program = ~0u, vao = ~0u, fbo = ~0u;
    GLuint textures[16] = {};
    int activeUnit = -1;
    int blend = -1;
    int depthTest = -1, depthWrite = -1;
    int cullBack = -1;
  };

  // GlRenderDevice.cpp
  void MakeScreenFramebuffer();
  void FreeScreenFramebuffer();
  void TargetSize(int& w, int& h) const;
  void ResetState();

  // GlResources.cpp
  Tex* FindTex(DeviceTextureId id);
  DeviceTextureId AddTex(Tex tex);
  void FreeTex(Tex& tex);
  void UploadPixels(Tex& tex, const Texture2D& texture);
  // The GL texture to bind for a texture, its storage made or refreshed as needed.
  Tex* Resolve(Texture& texture);
  GpuMesh& EnsureMesh(const Mesh& mesh);
  GlProgram* ProgramFor(const std::shared_ptr<Shader>& shader);
  // Logs why a program was not built, in one line, unless a check is asking (it says so).
  void ReportBuildFailure(const ProgramEntry& entry);
  bool CheckDeclarations(const Shader& shader, const GlProgram& program, std::string& error) const;
  // The program of a per-light-count shader for that many point lights, sampling the shadow
  // map or not, built on first use.
  GlProgram* VariantFor(ProgramEntry& entry, int pointLights, bool shadows);
  // The material's program, or fallback's when the material's shader has no sources.
  GlProgram* ProgramOr(const Material& material, const std::shared_ptr<Shader>& fallback);
  // Reads the shader's sources into the entry and builds its program unless it is built per
  // point-light count.
  void LoadProgram(ProgramEntry& entry);
  GLuint AtlasTexture(const GlyphAtlas& atlas);
  bool HasExtension(const char* name) const;
  void WarnFormatOnce(RenderTextureFormat format, const char* why);

  // GlDraw.cpp
  void UseProgram(GlProgram& program);
  void BindTexture(int unit, GLuint texture);
  void BindVao(GLuint vao);
  void BindFramebuffer(GLuint fbo);
  void SetBlend(Blend blend);
  void SetDepth(bool test, bool write);
  void SetCullBack(bool cull);
  // Sets the sampler settings on the texture bound to the active unit: tex's own, or its copy
  // when bound is the copy.
  void ApplySampler(Tex& tex, GLuint bound, FilterMode filter, TextureWrapMode wrap);
  Blend BlendFor(const Material& material, bool alwaysBlend) const;
  void UploadView(GlProgram& program);
  void UploadLights(GlProgram& program);
  void ApplyMaterial(GlProgram& program, const Material& material, GLuint feedbackScratch);
  // The texture name a draw samples tex through (see GlDraw.cpp).
  GLuint SampledName(Tex& tex);
  // The copy of a render texture, brought up to date with what has been drawn into it.
  GLuint SampledCopy(Tex& tex);
  // Before the first thing goes into tex in a frame: its copy takes in the earlier frames' work.
  void KeepFrameStartCopy(Tex& tex);
  // The copy of the current target, for a draw that samples the texture it draws into (0: no
  // target).
  GLuint CopyTargetForFeedback();
  // The current target has been drawn into in this frame.
  void MarkTargetDrawn();
  // Waits for the device when tex has been drawn into since the frame began.
  void WaitForDrawsInto(Tex& tex);
  // The particles as camera-facing quads, streamed and drawn with the material.
  void DrawParticleQuads(const Particle* particles, size_t n, const Material& material);
  // Streams vertices (UiVertex layout) and, when given, indices into a reused buffer pair.
  void UploadDynamic(DynamicBuffer& buffer, const void* vertices, size_t vertexBytes,
                     const void* indices, size_t indexBytes);

  // GlUi.cpp: nothing private beyond the shared state.

  // GlFrame.cpp
  struct SceneTarget {
    GLuint fbo = 0, color = 0,
           depth = 0;  // color: a renderbuffer when multisampled, else a texture
    GLuint resolveFbo = 0, resolveTexture = 0;  // multisampled: the resolved picture
    int width = 0, height = 0, samples = 1;
  };
  struct EffectLayer {
    GLuint fbo = 0, texture = 0;
    int width = 0, height = 0;
    bool drawn = false;
    std::vector<float> key;  // what the layer holds (see EffectLayerKey)
  };
  bool UsesSceneTarget() const;
  void MakeSceneTarget();
  void FreeSceneTarget();
  // The framebuffer screen draws go into now: the scene target until the scene is presented.
  GLuint ScreenDrawFbo() const;
  void ScreenDrawSize(int& w, int& h) const;
  // The picture's present program for the chosen anti-aliasing, with the effect layer blended
  // in or not; null when it does not build.
  GlProgram* PresentProgram(bool fxaa, bool layer = false);
  // Draws texture (w x h texels) over the whole current viewport with program; layer, when
  // given, goes to the program's _LayerTex.
  void DrawFullscreen(GlProgram& program, GLuint texture, int w, int h, Blend blend,
                      GLuint layer = 0);
  // Draws the presented scene onto the screen if it is still due: PresentScene only marks it,
  // so that the interface's first command, when it is a full-screen effect layer, can be
  // blended in by the same pass (layer: its texture). Whatever draws onto, clears or reads
  // the screen first calls this.
  void FlushPresent(GLuint layer = 0);
  // Whether presenting the scene draws a full-screen pass (rather than a resolve straight
  // onto the screen), which an effect layer can ride along with.
  bool PresentDraws() const;
  // The quads of an interface command from the uploaded batch, with the state already set.
  void DrawUiQuads(const UiDrawCommand& cmd);
  // An interface command drawn through the effect layer at scale of the target's resolution;
  // the command's program and uniforms are set. tw x th: the target's size.
  // foldIntoPresent: the layer may go onto the screen with the due present (it is the
  // interface's first command); it does when it covers the whole screen.
  void DrawThroughEffectLayer(const UiBatch& batch, const UiDrawCommand& cmd,
                              const Material& material, float scale, int tw, int th,
                              bool foldIntoPresent);
  void EffectLayerKey(const UiBatch& batch, const UiDrawCommand& cmd, const Material& material,
                      float scale, int tw, int th, std::vector<float>& key);

  // GlShadow.cpp
  // Makes the shadow map at size texels a side (and the empty 1x1 map on first use).
  bool EnsureShadowMap(int size);
  void FreeShadowMaps();
  // Draws the pass's gathered casters into the map whose turn it is.
  void DrawShadowMap();
  // Binds the map a program samples.
  void ApplyShadow(GlProgram& program);

  Config config_;
  GlFunctions gl_;
  bool ok_ = false;
  bool checking_ = false;  // inside CheckShader: build failures go to its caller, not the log
  int width_ = 0, height_ = 0;
  bool colorBufferFloat_ = false, floatLinear_ = false, halfFloatTexture_ = true;
  // The largest texture and renderbuffer sides the context makes (GL ES 3.0 promises 2048).
  GLint maxTextureSize_ = 2048, maxRenderbufferSize_ = 2048;
  std::vector<std::string> extensions_;
  std::vector<bool> warnedFormats_;

  // The screen's own framebuffer when offscreen.
  GLuint screenFbo_ = 0, screenColor_ = 0, screenDepth_ = 0;
  SceneTarget scene_;
  bool scenePresented_ = false;  // since the last BeginFrame
  bool presentDue_ = false;      // presented, but not drawn onto the screen yet (FlushPresent)
  // Whether the screen takes the multisampled scene's resolve straight (see PresentScene).
  enum class DirectResolve { Untried, Works, Refused };
  DirectResolve directResolve_ = DirectResolve::Untried;
  int maxSamples_ = 1;
  bool softwareRasteriser_ = false;
  GLuint emptyVao_ = 0;  // full-screen passes make their vertices from gl_VertexID
  std::shared_ptr<Shader> present_, fxaa_, presentLayer_, fxaaLayer_;
  EffectLayer effectLayer_;
  std::vector<float> effectKey_;  // reused
  // Room in an effect layer key: a command of eight quads (48 indices, 8 floats each) with a
  // dozen material values.
  static constexpr size_t kEffectKeyRoom = 512;

  std::unordered_map<DeviceTextureId, Tex> textures_;
  DeviceTextureId nextTextureId_ = 1;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Shader*, ProgramEntry> programs_;
  std::unordered_map<const GlyphAtlas*, AtlasTex> atlases_;
  std::shared_ptr<Shader> lit_, ui_, text_, particles_;
  // Property values of UI commands that bring no material of their own.
  std::unique_ptr<Material> uiMaterial_, textMaterial_;
  GLuint whiteTexture_ = 0;

  CameraData camera_;
  CameraData screenCamera_;  // the last camera set while drawing to the screen (the main one)
  uint64_t cameraStamp_ = 1, lightsStamp_ = 1;
  Vec3 keyDir_{0.0f, 1.0f, 0.0f}, keyColor_{0.0f};
  Vec3 rimDir_{0.0f, 1.0f, 0.0f}, rimColor_{0.0f};
  Vec3 ambientSky_{0.0f}, ambientGround_{0.0f};
  int pointCount_ = 0;
  float pointPos_[kMaxPointLights * 3] = {};
  float pointColor_[kMaxPointLights * 3] = {};
  float pointRange_[kMaxPointLights] = {};

  // The shadow maps (GlShadow.cpp): two framebuffers and depth textures, drawn into in turn;
  // the 1x1 map bound while a map is drawn; the caster program; what the lit programs are
  // given (the map sampled, its matrix and parameters) and what the last pass drew.
  GLuint shadowFbo_[2] = {}, shadowDepth_[2] = {}, noShadow_ = 0;
  int shadowSize_ = 0;
  int shadowDraw_ = 0;            // the map the next pass draws into
  bool shadowLastFrame_ = false;  // on the rasteriser: the map drawn in the last frame (see .cpp)
  bool shadowDrawn_ = false;      // lagging: the last frame drew a map (lastPass* describe it)
  bool shadowPassed_ = false;     // lagging: this frame has drawn one
  std::shared_ptr<Shader> shadowShader_;
  GlProgram* shadowProgram_ = nullptr;  // during a pass
  bool shadowOn_ = false, receiveShadows_ = true;
  GLuint shadowSampled_ = 0;
  Mat4 shadowMatrix_{1.0f}, passMatrix_{1.0f}, lastPassMatrix_{1.0f};
  Vec4 shadowParams_{0.0f}, passParams_{0.0f}, lastPassParams_{0.0f};
  // A pass's casters are gathered first and drawn at its end, and only when they, the map's
  // matrix or its size differ from what the newest map holds: a still scene keeps its map.
  struct ShadowCaster {
    uint64_t meshVersion = 0;  // unique across meshes (Mesh::version)
    Mat4 localToWorld{1.0f};
    GLuint vao = 0;
    GLsizei indexCount = 0;
    bool operator==(const ShadowCaster& o) const {
      return meshVersion == o.meshVersion && localToWorld == o.localToWorld;
    }
  };
  std::vector<ShadowCaster> passCasters_, keptCasters_;
  int passSize_ = 0;
  bool shadowKept_ = false;  // shadowDepth_[1 - shadowDraw_] holds keptCasters_ as below
  Mat4 keptMatrix_{1.0f};
  Vec4 keptParams_{0.0f};

  DynamicBuffer particleBuffer_, uiBuffer_;
  struct ParticleVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
  };
  std::vector<ParticleVertex> particleVertices_;
  std::vector<uint32_t> particleIndices_;
  std::vector<float> meshVertices_;  // interleaved upload data, reused

  State state_;
  GlFrameStats stats_, lastStats_;
  uint64_t frameSerial_ = 1;  // counts BeginFrame calls
};

// A device on the window's context (made current first): desktop windows draw to the default
// framebuffer, headless ones into the device's own; its built-in shaders come from assets.
// Null, with the reason logged, on failure.
std::unique_ptr<GlRenderDevice> CreateGlDevice(PlatformWindow& window, const AssetStore& assets);

}  // namespace tf
