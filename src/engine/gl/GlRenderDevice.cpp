// GlRenderDevice: construction, frames, the screen framebuffer, targets, clears and reading
// back.
#include "engine/gl/GlRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace tf {

// Each early return leaves ok_ false, which the drawing calls test before touching GL. The sizes
// are read from the member config_, since the parameter has been moved from by then; this works
// because config_ is declared before width_ and height_.
GlRenderDevice::GlRenderDevice(Config config, const AssetStore& assets)
    : config_(std::move(config)),
      width_(std::max(config_.width, 1)),
      height_(std::max(config_.height, 1)) {
  if (!gl_.Load(config_.getProcAddress)) return;
  // A core profile no longer gives the extensions as one string, so they are fetched one by one.
  GLint extensionCount = 0;
  gl_.GetIntegerv(GL_NUM_EXTENSIONS, &extensionCount);
  for (GLint i = 0; i < extensionCount; ++i)
    if (const GLubyte* e = gl_.GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)))
      extensions_.emplace_back(reinterpret_cast<const char*>(e));
  // Desktop GL 3.3 has float colour buffers and linear filtering of float textures built in, while
  // ES 3.0 offers them through extensions.
  const bool desktop = config_.api == GraphicsApi::OpenGL33Core;
  colorBufferFloat_ = desktop || HasExtension("GL_EXT_color_buffer_float");
  floatLinear_ = desktop || HasExtension("GL_OES_texture_float_linear");
  gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
  gl_.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbufferSize_);

  // Vertex inputs a mesh or batch does not supply read these constants.
  gl_.VertexAttrib4f(kAttribNormal, 0.0f, 0.0f, -1.0f, 0.0f);
  gl_.VertexAttrib4f(kAttribColor, 1.0f, 1.0f, 1.0f, 1.0f);
  // Rows are tightly packed in memory. With GL's default alignment of 4, a row of five one-byte
  // texels would be taken to fill 8 bytes and later rows would shift.
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
  // Left-handed space with y up seen through a right-handed projection: a face that points at
  // the camera runs clockwise on screen.
  gl_.FrontFace(GL_CW);
  gl_.CullFace(GL_BACK);
  gl_.Disable(GL_CULL_FACE);
  // Lets a surface drawn again at exactly the same depth pass the test.
  gl_.DepthFunc(GL_LEQUAL);

  // A 1x1 white texture for samplers with nothing bound.
  gl_.GenTextures(1, &whiteTexture_);
  gl_.BindTexture(GL_TEXTURE_2D, whiteTexture_);
  const uint8_t white[4] = {255, 255, 255, 255};
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // GL's default minifying filter expects mipmaps; with a single level the texture would count as
  // incomplete and not sample as white.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  lit_ = Shader::Load(assets, "shaders/lit.json");
  ui_ = Shader::Load(assets, "shaders/ui.json");
  text_ = Shader::Load(assets, "shaders/text.json");
  particles_ = Shader::Load(assets, "shaders/particles.json");
  present_ = Shader::Load(assets, "shaders/present.json");
  fxaa_ = Shader::Load(assets, "shaders/fxaa.json");
  presentLayer_ = Shader::Load(assets, "shaders/present_layer.json");
  fxaaLayer_ = Shader::Load(assets, "shaders/fxaa_layer.json");
  shadowShader_ = Shader::Load(assets, "shaders/shadow.json");
  // Building these programs now makes a broken shader fail the start instead of a later draw. The
  // present and FXAA shaders are merely checked for having loaded, and the two layer shaders are
  // not checked, so the device starts without them. EnsureShadowMap(0) makes the empty 1x1 map.
  if (!lit_ || !ui_ || !text_ || !particles_ || !present_ || !fxaa_ || !shadowShader_ ||
      !ProgramFor(lit_) || !ProgramFor(ui_) || !ProgramFor(text_) || !ProgramFor(particles_) ||
      !ProgramFor(shadowShader_) || !EnsureShadowMap(0)) {
    Log::Error("GL device: the built-in shaders in {} are missing or broken", "shaders/");
    return;
  }
  // A core profile refuses to draw without a vertex array bound, even when the vertices come from
  // gl_VertexID.
  gl_.GenVertexArrays(1, &emptyVao_);
  // The effect layer's keys have room for a few quads' commands from the start, so the frame
  // a panel first draws through the layer does not grow them.
  effectKey_.reserve(kEffectKeyRoom);
  effectLayer_.key.reserve(kEffectKeyRoom);
  GLint maxSamples = 1;
  gl_.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  maxSamples_ = std::max(1, static_cast<int>(maxSamples));
  if (const GLubyte* r = gl_.GetString(GL_RENDERER)) {
    const std::string renderer = reinterpret_cast<const char*>(r);
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader"})
      softwareRasteriser_ = softwareRasteriser_ || renderer.find(software) != std::string::npos;
  }
  // Without this call screenFbo_ stays 0, which is the window's default framebuffer, so later code
  // can bind screenFbo_ in both cases.
  if (config_.offscreenScreen) MakeScreenFramebuffer();
  // The setup above called GL directly, past the state cache, so the cache is reset to unknown
  // before the first draw.
  ResetState();
  ok_ = true;
  SetSceneTarget(config_.antialiasing, config_.renderScale);
  const GLubyte* version = gl_.GetString(GL_VERSION);
  Log::Info("GL device {}x{}: {}{}", width_, height_,
            version ? reinterpret_cast<const char*>(version) : "unknown",
            config_.offscreenScreen ? " (offscreen screen)" : "");
  if (scene_.fbo)
    Log::Info("GL device: the scene is drawn at {}x{} with {}", scene_.width, scene_.height,
              config_.antialiasing == Antialiasing::Fxaa ? std::string("FXAA")
              : scene_.samples > 1 ? Format("{}x multisampling", scene_.samples)
                                   : std::string("no anti-aliasing"));
}

GlRenderDevice::~GlRenderDevice() {
  if (!gl_.DeleteTextures) return;  // nothing was loaded, so nothing was made
  for (auto& [id, tex] : textures_)
    FreeTex(tex);
  textures_.clear();
  for (auto& [mesh, m] : meshes_) {
    // GL ignores the name 0 in delete calls, so a mesh with no index buffer, for instance, needs
    // no test.
    gl_.DeleteVertexArrays(1, &m.vao);
    gl_.DeleteBuffers(1, &m.vbo);
    gl_.DeleteBuffers(1, &m.ibo);
  }
  for (DynamicBuffer* b : {&particleBuffer_, &uiBuffer_}) {
    if (b->vao) gl_.DeleteVertexArrays(1, &b->vao);
    if (b->vbo) gl_.DeleteBuffers(1, &b->vbo);
    if (b->ibo) gl_.DeleteBuffers(1, &b->ibo);
  }
  for (auto& [atlas, a] : atlases_)
    gl_.DeleteTextures(1, &a.texture);
  // Destroying the entries runs the GlProgram destructors, which delete the GL programs through
  // gl_.
  programs_.clear();
  if (whiteTexture_) gl_.DeleteTextures(1, &whiteTexture_);
  if (emptyVao_) gl_.DeleteVertexArrays(1, &emptyVao_);
  if (effectLayer_.fbo) gl_.DeleteFramebuffers(1, &effectLayer_.fbo);
  if (effectLayer_.texture) gl_.DeleteTextures(1, &effectLayer_.texture);
  FreeSceneTarget();
  FreeShadowMaps();
  FreeScreenFramebuffer();
}

// The context is made current first because the constructor loads functions and creates objects in
// it. The loader captures the window by pointer and stays in the device's config, so it may be
// called only while the window exists.
std::unique_ptr<GlRenderDevice> CreateGlDevice(PlatformWindow& window, const AssetStore& assets) {
  if (!window.MakeCurrent()) return nullptr;
  GlRenderDevice::Config config;
  PlatformWindow* w = &window;
  config.getProcAddress = [w](const char* name) { return w->GetProcAddress(name); };
  config.api = window.api();
  config.width = window.width();
  config.height = window.height();
  config.offscreenScreen = window.IsHeadless();
  auto device = std::make_unique<GlRenderDevice>(std::move(config), assets);
  // A device that failed part way is destroyed on return, which frees what it had made while the
  // context is still current.
  if (!device->ok()) return nullptr;
  return device;
}

void GlRenderDevice::MakeScreenFramebuffer() {
  gl_.GenFramebuffers(1, &screenFbo_);
  gl_.GenTextures(1, &screenColor_);
  gl_.GenRenderbuffers(1, &screenDepth_);
  gl_.BindTexture(GL_TEXTURE_2D, screenColor_);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl_.BindRenderbuffer(GL_RENDERBUFFER, screenDepth_);
  gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screenColor_, 0);
  gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              screenDepth_);
  if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("GL device: the offscreen screen {}x{} is not complete", width_, height_);
  // Storage allocated without data has undefined contents, so a read before the first draw would
  // otherwise return garbage.
  gl_.ClearColor(0, 0, 0, 1);
  gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // The framebuffer was bound past the cache. ~0u is the cache's unknown value, so it matches no
  // real framebuffer name.
  state_.fbo = ~0u;
}

void GlRenderDevice::FreeScreenFramebuffer() {
  if (screenFbo_) gl_.DeleteFramebuffers(1, &screenFbo_);
  if (screenColor_) gl_.DeleteTextures(1, &screenColor_);
  if (screenDepth_) gl_.DeleteRenderbuffers(1, &screenDepth_);
  // Zeroed names turn a second call into a no-op and leave none dangling for the remake in Resize.
  screenFbo_ = screenColor_ = screenDepth_ = 0;
}

// A window reporting 0x0 is treated as 1x1, since framebuffer storage needs a side of at least
// one. An unchanged size returns early and keeps the existing storage, and a device that is not ok
// just records the numbers.
void GlRenderDevice::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  if (!ok_) return;
  if (config_.offscreenScreen) {
    FreeScreenFramebuffer();
    MakeScreenFramebuffer();
  }
  SetSceneTarget(config_.antialiasing, config_.renderScale);
}

// Forgets what GL is believed to hold. The device's own stamps start at 1 and count up, so a
// program stamp of 0 matches neither and marks its camera and lights as not uploaded.
void GlRenderDevice::ResetState() {
  state_ = State{};
  for (auto& [shader, entry] : programs_) {
    if (entry.program) entry.program->cameraStamp = entry.program->lightsStamp = 0;
    for (std::unique_ptr<GlProgram>& p : entry.byLights)
      if (p) p->cameraStamp = p->lightsStamp = 0;
  }
}

void GlRenderDevice::BeginFrame() {
  FlushPresent();  // the last frame's, had it not ended
  stats_ = GlFrameStats{};
  ++frameSerial_;
  // Has to be cleared before the SetRenderTarget call below, because screen draws go to the scene
  // target only while the scene is not yet presented.
  scenePresented_ = false;
  if (!target_ && scene_.fbo) SetRenderTarget(nullptr);  // back onto the scene target
  // No shadow until the frame draws its map; a frame that drew none leaves nothing for the
  // next one to show.
  if (shadowOn_) ++lightsStamp_;
  shadowOn_ = false;
  // shadowPassed_ still describes the previous frame here, so it is read before being reset on the
  // next line.
  if (!shadowPassed_) shadowDrawn_ = false;
  shadowPassed_ = false;
}

// Presents the scene if the caller did not, then flushes, since PresentScene may just mark the
// work as due. The figures are copied last so that they include this pass.
void GlRenderDevice::EndFrame() {
  if (!scenePresented_) PresentScene();
  FlushPresent();
  lastStats_ = stats_;
}

// Gives the screen's size when there is no target, even if a scaled scene target is smaller;
// SetRenderTarget therefore asks ScreenDrawSize for its viewport instead.
void GlRenderDevice::TargetSize(int& w, int& h) const {
  w = target_ ? target_->width() : width_;
  h = target_ ? target_->height() : height_;
}

void GlRenderDevice::SetRenderTarget(RenderTexture* target) {
  target_ = target;
  if (!ok_) return;
  if (target) {
    Tex* tex = Resolve(*target);
    // Has to run before a draw or clear reaches the texture, because the earlier frames' picture
    // could be overwritten after that.
    if (tex && tex->render) KeepFrameStartCopy(*tex);
    if (!tex || !tex->render) {
      // A texture this device refused was said once, when it was refused.
      if (!target->RefusedBy(*this)) {
        Log::Error("GL device: render texture {} has no storage; drawing to the screen",
                   target->name);
      }
      // Dropping the target makes TargetSize and later draws agree with the screen binding that
      // follows.
      target_ = nullptr;
    } else {
      BindFramebuffer(tex->fbo);
      gl_.Viewport(0, 0, tex->width, tex->height);
      return;
    }
  }
  // Reached for a null target and for one without storage. The buffer bound here is the scene
  // target or the screen, depending on whether the scene has been presented.
  int w = 0, h = 0;
  ScreenDrawSize(w, h);
  BindFramebuffer(ScreenDrawFbo());
  gl_.Viewport(0, 0, w, h);
}

void GlRenderDevice::Clear(bool clearDepth, bool clearColor, Color color, float depth) {
  if (!ok_ || (!clearDepth && !clearColor)) return;
  // A present still due would otherwise be drawn after the clear and cover it.
  if (!target_) FlushPresent();
  if (target_) {
    if (Tex* tex = Resolve(*target_)) {
      WaitForDrawsInto(*tex);
      // Recording the frame and raising writes above the count its copy holds marks that copy as
      // out of date.
      tex->writtenInFrame = frameSerial_;
      ++tex->writes;
    }
  }
  GLbitfield bits = 0;
  if (clearColor) {
    // glClear obeys the colour mask, so a channel masked off earlier would keep its old contents.
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.ClearColor(color.r, color.g, color.b, color.a);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (clearDepth) {
    // glClear also obeys the depth write mask, so writes are switched on while the depth test
    // keeps its cached setting; an unknown setting (-1) becomes off.
    SetDepth(state_.depthTest == 1, true);
    gl_.ClearDepth(depth);
    bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  }
  gl_.Clear(bits);
}

// The new stamp differs from those stored in the programs, which tells them to upload the camera
// again. The screen's camera is kept apart, so one set for a render texture does not replace it.
void GlRenderDevice::SetCamera(const CameraData& camera) {
  camera_ = camera;
  if (!target_) screenCamera_ = camera;
  ++cameraStamp_;
}

namespace {
// Scene data writes colours sRGB; the lit shaders light in linear space (toy_lighting.glsl
// decodes with the same power).
Vec3 Linear(Color c, float intensity = 1.0f) {
  // Negative channels are raised to 0 first, as a fractional power of a negative number is NaN. A
  // channel of 0.5 becomes about 0.218, and intensity scales that decoded value.
  auto f = [](float v) { return std::pow(std::max(v, 0.0f), 2.2f); };
  return Vec3{f(c.r), f(c.g), f(c.b)} * intensity;
}
// Turns the direction light travels in into a unit vector pointing back at its source: (0, -2, 0)
// gives (0, 1, 0). A zero direction would divide by zero, so it yields straight up.
Vec3 TowardsLight(Vec3 direction) {
  const float len = glm::length(direction);
  return len > 0.0f ? -direction / len : Vec3{0.0f, 1.0f, 0.0f};
}
}  // namespace

// Starts again from no lights on each call, so nothing carries over from the last set. The ambient
// begins with the LightData defaults, which remain when the list has no directional light.
void GlRenderDevice::SetLights(const std::vector<LightData>& lights) {
  keyColor_ = rimColor_ = Vec3{0.0f};
  keyDir_ = rimDir_ = Vec3{0.0f, 1.0f, 0.0f};
  const LightData none;
  ambientSky_ = Linear(none.ambientSky);
  ambientGround_ = Linear(none.ambientGround);
  pointCount_ = 0;
  int directional = 0;
  // List order decides which lights count: once kMaxPointLights point or spot lights are stored,
  // later ones are dropped.
  for (const LightData& l : lights) {
    if (l.type == LightType::Directional) {
      // The first is the key light (it brings the ambient), the second the rim light; later
      // directional lights are ignored.
      if (directional == 0) {
        keyDir_ = TowardsLight(l.direction);
        keyColor_ = Linear(l.color, l.intensity);
        ambientSky_ = Linear(l.ambientSky);
        ambientGround_ = Linear(l.ambientGround);
      } else if (directional == 1) {
        rimDir_ = TowardsLight(l.direction);
        rimColor_ = Linear(l.color, l.intensity);
      }
      ++directional;
    } else if (pointCount_ < kMaxPointLights) {
      // Spot lights light like point lights of their range.
      const int i = pointCount_++;
      const Vec3 colour = Linear(l.color, l.intensity);
      // Light i fills floats 3i to 3i + 2, so light 2 takes 6 to 8. The copy relies on x, y and z
      // lying next to each other.
      std::memcpy(&pointPos_[i * 3], &l.position.x, sizeof(float) * 3);
      std::memcpy(&pointColor_[i * 3], &colour.x, sizeof(float) * 3);
      // Keeps the range above zero even when a light gives zero or a negative one.
      pointRange_[i] = std::max(l.range, 1e-3f);
    }
  }
  // Without a rim light the key light's colour outlines shapes, from the eye's side.
  if (directional < 2) {
    // With no directional light at all the key colour is black, so the rim comes out black as
    // well.
    rimColor_ = keyColor_ * 0.5f;
    rimDir_ = keyDir_;
  }
  ++lightsStamp_;
}

// Rows come back in GL's order, bottom row first, and are not flipped here. A region that is empty
// or reaches outside the target is refused before rgba is touched.
bool GlRenderDevice::ReadPixels(int x, int y, int w, int h, std::vector<uint8_t>& rgba) {
  int tw = 0, th = 0;
  TargetSize(tw, th);
  if (!ok_ || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > tw || y + h > th) return false;
  // The screen as it shows: with the scene on it.
  if (!target_ && !scenePresented_) PresentScene();
  // Needed even straight after the PresentScene above, which may leave the drawing due.
  if (!target_) FlushPresent();
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  rgba.resize(count);
  Tex* tex = target_ ? Resolve(*target_) : nullptr;
  BindFramebuffer(tex ? tex->fbo : screenFbo_);
  // Float targets are read as floats and converted here: values are clamped to 0..1 and rounded,
  // so 0.5 becomes 128 and 1.7 becomes 255.
  if (tex && tex->format.isFloat) {
    std::vector<float> values(count);
    gl_.ReadPixels(x, y, w, h, GL_RGBA, GL_FLOAT, values.data());
    for (size_t i = 0; i < count; ++i)
      rgba[i] = static_cast<uint8_t>(std::lround(std::clamp(values[i], 0.0f, 1.0f) * 255.0f));
  } else {
    gl_.ReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  }
  // The screen is opaque, as a window shows it, whatever alpha the clears and draws left.
  if (!tex)
    for (size_t i = 3; i < count; i += 4)
      rgba[i] = 255;
  return gl_.GetError() == GL_NO_ERROR;
}

}  // namespace tf
