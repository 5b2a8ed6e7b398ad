// GlRenderDevice: the scene target (anti-aliasing and render scale) and its presenting, and the
// interface's reduced-resolution effect layer. See GlRenderDevice.h.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/Log.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/UiBatch.h"

namespace tf {

namespace {

int SamplesFor(Antialiasing aa) {
  switch (aa) {
    case Antialiasing::Msaa2:
      return 2;
    case Antialiasing::Msaa4:
      return 4;
    default:
      return 1;
  }
}

int Scaled(int size, float scale) {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
}

}  // namespace

// --- The scene target ---

bool GlRenderDevice::UsesSceneTarget() const {
  return config_.antialiasing != Antialiasing::Off || config_.renderScale < 1.0f;
}

void GlRenderDevice::SetSceneTarget(Antialiasing antialiasing, float renderScale) {
  if (!std::isfinite(renderScale)) renderScale = 1.0f;
  config_.antialiasing = antialiasing;
  config_.renderScale = std::clamp(renderScale, 0.25f, 1.0f);
  if (!ok_) return;
  FreeSceneTarget();
  if (UsesSceneTarget()) MakeSceneTarget();
  if (scene_.fbo) {
    // Built now rather than in the frame that first presents (or first blends the effect
    // layer in): a program build stalls the rasteriser for tens of milliseconds.
    const bool fxaa = config_.antialiasing == Antialiasing::Fxaa;
    PresentProgram(fxaa, false);
    PresentProgram(fxaa, true);
  }
  ResetState();
  SetRenderTarget(target_);
}

int GlRenderDevice::sceneWidth() const {
  return scene_.fbo ? scene_.width : width_;
}

int GlRenderDevice::sceneHeight() const {
  return scene_.fbo ? scene_.height : height_;
}

void GlRenderDevice::MakeSceneTarget() {
  const int w = Scaled(width_, config_.renderScale);
  const int h = Scaled(height_, config_.renderScale);
  const int samples = std::min(SamplesFor(config_.antialiasing), maxSamples_);
  scene_.width = w;
  scene_.height = h;
  scene_.samples = samples;
  gl_.GenFramebuffers(1, &scene_.fbo);
  gl_.GenRenderbuffers(1, &scene_.depth);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  if (samples > 1) {
    gl_.GenRenderbuffers(1, &scene_.color);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, scene_.color);
    // The screen's format, so the resolve can go straight onto it: the device's own screen is
    // RGBA8, a window's or a page's opaque screen RGB8.
    gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, screenFbo_ ? GL_RGBA8 : GL_RGB8, w,
                                       h);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                scene_.color);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, scene_.depth);
    gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
  } else {
    gl_.GenTextures(1, &scene_.color);
    BindTexture(kUploadUnit, scene_.color);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene_.color, 0);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, scene_.depth);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  }
  gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              scene_.depth);
  bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (samples > 1 && complete) {
    gl_.GenFramebuffers(1, &scene_.resolveFbo);
    gl_.GenTextures(1, &scene_.resolveTexture);
    BindTexture(kUploadUnit, scene_.resolveTexture);
    if (screenFbo_) {
      gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    } else {  // the multisampled target's format, as GL ES wants of a resolve
      gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    }
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, scene_.resolveFbo);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                             scene_.resolveTexture, 0);
    complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  state_.fbo = ~0u;
  if (!complete) {
    Log::Error(
        "GL device: the scene target {}x{} ({} samples) is not complete; drawing the scene "
        "straight to the screen",
        w, h, samples);
    FreeSceneTarget();
    return;
  }
  // The first frame presents whatever the target holds: black, as a fresh screen.
  gl_.BindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  gl_.ClearColor(0, 0, 0, 1);
  gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlRenderDevice::FreeSceneTarget() {
  if (scene_.fbo) gl_.DeleteFramebuffers(1, &scene_.fbo);
  if (scene_.depth) gl_.DeleteRenderbuffers(1, &scene_.depth);
  if (scene_.color) {
    if (scene_.samples > 1) {
      gl_.DeleteRenderbuffers(1, &scene_.color);
    } else {
      gl_.DeleteTextures(1, &scene_.color);
    }
  }
  if (scene_.resolveFbo) gl_.DeleteFramebuffers(1, &scene_.resolveFbo);
  if (scene_.resolveTexture) gl_.DeleteTextures(1, &scene_.resolveTexture);
  scene_ = SceneTarget{};
  state_ = State{};
}

GLuint GlRenderDevice::ScreenDrawFbo() const {
  return scene_.fbo && !scenePresented_ ? scene_.fbo : screenFbo_;
}

void GlRenderDevice::ScreenDrawSize(int& w, int& h) const {
  const bool scene = scene_.fbo && !scenePresented_;
  w = scene ? scene_.width : width_;
  h = scene ? scene_.height : height_;
}

GlProgram* GlRenderDevice::PresentProgram(bool fxaa, bool layer) {
  const std::shared_ptr<Shader>& shader =
      layer ? (fxaa ? fxaaLayer_ : presentLayer_) : (fxaa ? fxaa_ : present_);
  return shader ? ProgramFor(shader) : nullptr;
}

void GlRenderDevice::DrawFullscreen(GlProgram& program, GLuint texture, int w, int h, Blend blend,
                                    GLuint layer) {
  static const ShaderPropertyId kTexelSize = PropertyToID("_TexelSize");
  static const ShaderPropertyId kLayerTex = PropertyToID("_LayerTex");
  UseProgram(program);
  for (const GlPropertyUniform& u : program.properties()) {
    if (u.id == shader_ids::MainTex()) {
      BindTexture(u.unit, texture);
    } else if (u.id == kLayerTex) {
      BindTexture(u.unit, layer ? layer : whiteTexture_);
    } else if (u.id == kTexelSize) {
      const float texel[4] = {1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h), 0, 0};
      gl_.Uniform4fv(u.location, 1, texel);
    }
  }
  SetBlend(blend);
  SetDepth(false, false);
  SetCullBack(false);
  BindVao(emptyVao_);
  gl_.DrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
}

void GlRenderDevice::PresentScene() {
  if (!ok_ || scenePresented_ || !scene_.fbo) {
    scenePresented_ = true;
    return;
  }
  scenePresented_ = true;
  presentDue_ = true;
  ++stats_.scenePresents;
}

bool GlRenderDevice::PresentDraws() const {
  const bool sameSize = scene_.width == width_ && scene_.height == height_;
  return scene_.samples <= 1 || config_.antialiasing == Antialiasing::Fxaa || !sameSize ||
         directResolve_ == DirectResolve::Refused;
}

void GlRenderDevice::FlushPresent(GLuint layer) {
  if (!presentDue_) return;
  presentDue_ = false;
  if (!ok_ || !scene_.fbo) return;
  const bool fxaa = config_.antialiasing == Antialiasing::Fxaa;
  const bool sameSize = scene_.width == width_ && scene_.height == height_;
  GLuint picture = scene_.color;
  if (scene_.samples > 1) {
    // At the same size the resolve goes straight onto the screen when the screen takes it: the
    // device's own screen has the target's format; a window's or a page's screen is tried once
    // (GL ES wants identical formats), and the resolved picture is drawn onto it from then on
    // if it refused.
    const bool direct = sameSize && !fxaa && directResolve_ != DirectResolve::Refused;
    if (direct && directResolve_ == DirectResolve::Untried)
      while (gl_.GetError() != GL_NO_ERROR) {
      }  // so the check below sees the blit's own
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, direct ? screenFbo_ : scene_.resolveFbo);
    gl_.BlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, scene_.width, scene_.height,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    state_.fbo = ~0u;
    if (direct && directResolve_ == DirectResolve::Untried) {
      directResolve_ =
          gl_.GetError() == GL_NO_ERROR ? DirectResolve::Works : DirectResolve::Refused;
      if (directResolve_ == DirectResolve::Refused) {
        Log::Info(
            "GL device: the screen takes no multisampled resolve; the scene is resolved "
            "into a texture and drawn onto it");
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
        gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_.resolveFbo);
        gl_.BlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, scene_.width, scene_.height,
                            GL_COLOR_BUFFER_BIT, GL_NEAREST);
      }
    }
    if (direct && directResolve_ == DirectResolve::Works) {
      BindFramebuffer(screenFbo_);
      gl_.Viewport(0, 0, width_, height_);
      SetDepth(state_.depthTest == 1, true);
      gl_.ClearDepth(1.0f);
      gl_.Clear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      return;
    }
    picture = scene_.resolveTexture;
  }
  BindFramebuffer(screenFbo_);
  gl_.Viewport(0, 0, width_, height_);
  SetDepth(state_.depthTest == 1, true);
  gl_.ClearDepth(1.0f);
  gl_.Clear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  GlProgram* program = PresentProgram(fxaa, layer != 0);
  if (!program) return;
  // Nearest texel for texel at the same size; scaled up, bilinear.
  BindTexture(kUploadUnit, picture);
  const GLint filter = sameSize && !fxaa ? GL_NEAREST : GL_LINEAR;
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  DrawFullscreen(*program, picture, scene_.width, scene_.height, Blend::Opaque, layer);
  if (layer) ++stats_.effectLayerFolds;
}

// --- The effect layer ---

// Everything the layer's picture depends on, as numbers: the sizes, the material's values and
// textures, the command's texture (with the count of what has gone into a render texture) and
// the vertices it draws.
void GlRenderDevice::EffectLayerKey(const UiBatch& batch, const UiDrawCommand& cmd,
                                    const Material& material, float scale, int tw, int th,
                                    std::vector<float>& key) {
  key.clear();
  auto pointer = [&key](const void* p) {
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p));
    key.push_back(static_cast<float>(static_cast<uint32_t>(bits & 0xffffffu)));
    key.push_back(static_cast<float>(static_cast<uint32_t>((bits >> 24) & 0xffffffu)));
    key.push_back(static_cast<float>(static_cast<uint32_t>(bits >> 48)));
  };
  auto texture = [&](const Texture* t) {
    pointer(t);
    if (!t) return;
    if (Tex* tex = Resolve(const_cast<Texture&>(*t)); tex && tex->render)
      key.push_back(static_cast<float>(tex->writes));
  };
  key.push_back(static_cast<float>(tw));
  key.push_back(static_cast<float>(th));
  key.push_back(scale);
  pointer(&material);
  pointer(material.shader().get());
  for (const Material::FloatValue& f : material.floats()) {
    key.push_back(static_cast<float>(f.id));
    key.push_back(f.value);
  }
  for (const Material::VectorValue& v : material.vectors()) {
    key.push_back(static_cast<float>(v.id));
    key.insert(key.end(), {v.value.x, v.value.y, v.value.z, v.value.w});
  }
  for (const Material::TextureValue& t : material.textures()) {
    key.push_back(static_cast<float>(t.id));
    texture(t.value.get());
  }
  texture(cmd.texture.get());
  for (uint32_t i = 0; i < cmd.indexCount; ++i) {
    const uint32_t index = batch.indices[cmd.firstIndex + i];
    if (index >= batch.vertices.size()) continue;
    const UiVertex& v = batch.vertices[index];
    key.insert(key.end(), {v.position.x, v.position.y, v.uv.x, v.uv.y, v.color.r, v.color.g,
                           v.color.b, v.color.a});
  }
}

void GlRenderDevice::DrawThroughEffectLayer(const UiBatch& batch, const UiDrawCommand& cmd,
                                            const Material& material, float scale, int tw, int th,
                                            bool foldIntoPresent) {
  EffectLayer& layer = effectLayer_;
  const GLuint back = state_.fbo;  // the target's, bound by SetRenderTarget
  const int w = Scaled(tw, scale), h = Scaled(th, scale);
  if (layer.width != w || layer.height != h) {
    if (!layer.fbo) {
      gl_.GenFramebuffers(1, &layer.fbo);
      gl_.GenTextures(1, &layer.texture);
    }
    BindTexture(kUploadUnit, layer.texture);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, layer.fbo);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layer.texture, 0);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, back);
    layer.width = w;
    layer.height = h;
    layer.drawn = false;
  }
  EffectLayerKey(batch, cmd, material, scale, tw, th, effectKey_);
  if (!layer.drawn || effectKey_ != layer.key) {
    // The command's program and uniforms are set: its pixel projection maps the target's
    // pixels onto the layer's smaller viewport. Drawn without blending, the layer holds the
    // colour and coverage the draw would have blended.
    BindFramebuffer(layer.fbo);
    gl_.Viewport(0, 0, w, h);
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.ClearColor(0, 0, 0, 0);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
    SetBlend(Blend::Opaque);
    SetDepth(false, false);
    SetCullBack(false);
    DrawUiQuads(cmd);
    ++stats_.effectLayerDraws;
    // Copied, not swapped: a swap would hand the next frame's key an empty list the first
    // time the layer is drawn again, and that frame would grow it.
    layer.key.assign(effectKey_.begin(), effectKey_.end());
    layer.drawn = true;
  } else {
    ++stats_.effectLayerReuses;
  }
  BindFramebuffer(back);
  gl_.Viewport(0, 0, tw, th);
  // Blended over the target only where the command's quads reach.
  float x0 = static_cast<float>(tw), y0 = static_cast<float>(th), x1 = 0.0f, y1 = 0.0f;
  for (uint32_t i = 0; i < cmd.indexCount; ++i) {
    const uint32_t index = batch.indices[cmd.firstIndex + i];
    if (index >= batch.vertices.size()) continue;
    const Vec3& p = batch.vertices[index].position;
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  const int sx = std::clamp(static_cast<int>(std::floor(x0)), 0, tw);
  const int sy = std::clamp(static_cast<int>(std::floor(y0)), 0, th);
  const int ex = std::clamp(static_cast<int>(std::ceil(x1)), 0, tw);
  const int ey = std::clamp(static_cast<int>(std::ceil(y1)), 0, th);
  if (ex <= sx || ey <= sy) return;
  // Over the whole screen and drawn before anything else of the interface, the layer is
  // blended in by the pass that puts the scene on the screen: the same picture without a
  // second full-screen pass.
  if (foldIntoPresent && sx == 0 && sy == 0 && ex == tw && ey == th &&
      BlendFor(material, true) == Blend::Alpha &&
      PresentProgram(config_.antialiasing == Antialiasing::Fxaa, true)) {
    FlushPresent(layer.texture);
    MarkTargetDrawn();
    return;
  }
  FlushPresent();
  BindFramebuffer(back);
  gl_.Viewport(0, 0, tw, th);
  GlProgram* program = PresentProgram(false);
  if (!program) return;
  gl_.Enable(GL_SCISSOR_TEST);
  gl_.Scissor(sx, sy, ex - sx, ey - sy);
  DrawFullscreen(*program, layer.texture, w, h, BlendFor(material, true));
  gl_.Disable(GL_SCISSOR_TEST);
  MarkTargetDrawn();
}

}  // namespace tf
