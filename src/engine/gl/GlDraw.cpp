// GlRenderDevice: drawing. The state cache (every switch counted), per-view and per-material
// uniforms, the feedback copy, meshes and particles.
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>

#include "engine/gl/GlRenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/UiBatch.h"

namespace tf {

// --- State cache ---

void GlRenderDevice::UseProgram(GlProgram& program) {
  if (state_.program == program.id()) return;
  state_.program = program.id();
  gl_.UseProgram(program.id());
  ++stats_.stateChanges;
}

void GlRenderDevice::BindTexture(int unit, GLuint texture) {
  if (state_.activeUnit != unit) {
    state_.activeUnit = unit;
    gl_.ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  }
  if (state_.textures[unit] == texture) return;
  state_.textures[unit] = texture;
  gl_.BindTexture(GL_TEXTURE_2D, texture);
  ++stats_.stateChanges;
}

void GlRenderDevice::BindVao(GLuint vao) {
  if (state_.vao == vao) return;
  state_.vao = vao;
  gl_.BindVertexArray(vao);
  ++stats_.stateChanges;
}

void GlRenderDevice::BindFramebuffer(GLuint fbo) {
  if (state_.fbo == fbo) return;
  state_.fbo = fbo;
  gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo);
  ++stats_.stateChanges;
}

void GlRenderDevice::SetBlend(Blend blend) {
  if (state_.blend == static_cast<int>(blend)) return;
  state_.blend = static_cast<int>(blend);
  ++stats_.stateChanges;
  switch (blend) {
    case Blend::Opaque:
      gl_.Disable(GL_BLEND);
      return;
    case Blend::Alpha:
      gl_.Enable(GL_BLEND);
      gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      return;
    case Blend::Additive:
      gl_.Enable(GL_BLEND);
      gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      return;
  }
}

void GlRenderDevice::SetDepth(bool test, bool write) {
  if (state_.depthTest != static_cast<int>(test)) {
    state_.depthTest = test;
    if (test) {
      gl_.Enable(GL_DEPTH_TEST);
    } else {
      gl_.Disable(GL_DEPTH_TEST);
    }
    ++stats_.stateChanges;
  }
  if (state_.depthWrite != static_cast<int>(write)) {
    state_.depthWrite = write;
    gl_.DepthMask(write ? GL_TRUE : GL_FALSE);
    ++stats_.stateChanges;
  }
}

void GlRenderDevice::SetCullBack(bool cull) {
  if (state_.cullBack == static_cast<int>(cull)) return;
  state_.cullBack = cull;
  if (cull) {
    gl_.Enable(GL_CULL_FACE);
  } else {
    gl_.Disable(GL_CULL_FACE);
  }
  ++stats_.stateChanges;
}

void GlRenderDevice::ApplySampler(Tex& tex, GLuint bound, FilterMode filter, TextureWrapMode wrap) {
  GLint mag = filter == FilterMode::Point || !tex.format.filterable ? GL_NEAREST : GL_LINEAR;
  GLint min = mag;
  if (mag == GL_LINEAR && filter == FilterMode::Trilinear && tex.mipmaps)
    min = GL_LINEAR_MIPMAP_LINEAR;
  GLint w = GL_REPEAT;
  if (wrap == TextureWrapMode::Clamp) w = GL_CLAMP_TO_EDGE;
  if (wrap == TextureWrapMode::Mirror || wrap == TextureWrapMode::MirrorOnce)
    w = GL_MIRRORED_REPEAT;
  const bool copy = bound != 0 && bound == tex.scratch;
  GLint& setMin = copy ? tex.copyMinFilter : tex.minFilter;
  GLint& setMag = copy ? tex.copyMagFilter : tex.magFilter;
  GLint& setWrap = copy ? tex.copyWrap : tex.wrap;
  if (setMin != min) gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  if (setMag != mag) gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  if (setWrap != w) {
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
  }
  setMin = min;
  setMag = mag;
  setWrap = w;
}

// --- Uniforms ---

GlRenderDevice::Blend GlRenderDevice::BlendFor(const Material& material, bool alwaysBlend) const {
  static const ShaderPropertyId kAdditive = PropertyToID(kAdditiveProperty);
  if (material.GetFloat(kAdditive) >= 0.5f) return Blend::Additive;
  if (alwaysBlend || material.renderQueue() >= 2500) return Blend::Alpha;
  return Blend::Opaque;
}

void GlRenderDevice::UploadView(GlProgram& program) {
  if (program.cameraStamp == cameraStamp_) return;
  program.cameraStamp = cameraStamp_;
  const GlBuiltinUniforms& u = program.builtins();
  if (u.view >= 0) gl_.UniformMatrix4fv(u.view, 1, GL_FALSE, glm::value_ptr(camera_.view));
  if (u.proj >= 0) gl_.UniformMatrix4fv(u.proj, 1, GL_FALSE, glm::value_ptr(camera_.projection));
  if (u.cameraPos >= 0) gl_.Uniform3fv(u.cameraPos, 1, glm::value_ptr(camera_.position));
}

void GlRenderDevice::UploadLights(GlProgram& program) {
  if (program.lightsStamp == lightsStamp_) return;
  program.lightsStamp = lightsStamp_;
  const GlBuiltinUniforms& u = program.builtins();
  if (u.keyDir >= 0) gl_.Uniform3fv(u.keyDir, 1, glm::value_ptr(keyDir_));
  if (u.keyColor >= 0) gl_.Uniform3fv(u.keyColor, 1, glm::value_ptr(keyColor_));
  if (u.ambientSky >= 0) gl_.Uniform3fv(u.ambientSky, 1, glm::value_ptr(ambientSky_));
  if (u.ambientGround >= 0) gl_.Uniform3fv(u.ambientGround, 1, glm::value_ptr(ambientGround_));
  if (u.rimDir >= 0) gl_.Uniform3fv(u.rimDir, 1, glm::value_ptr(rimDir_));
  if (u.rimColor >= 0) gl_.Uniform3fv(u.rimColor, 1, glm::value_ptr(rimColor_));
  if (u.shadowMatrix >= 0)
    gl_.UniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
  if (u.shadowParams >= 0) {
    const Vec4 params = shadowOn_ ? shadowParams_ : Vec4{0.0f};
    gl_.Uniform4fv(u.shadowParams, 1, glm::value_ptr(params));
  }
  if (u.pointCount >= 0) gl_.Uniform1i(u.pointCount, pointCount_);
  if (u.pointPos >= 0) gl_.Uniform3fv(u.pointPos, kMaxPointLights, pointPos_);
  if (u.pointColor >= 0) gl_.Uniform3fv(u.pointColor, kMaxPointLights, pointColor_);
  if (u.pointRange >= 0) gl_.Uniform1fv(u.pointRange, kMaxPointLights, pointRange_);
}

void GlRenderDevice::ApplyMaterial(GlProgram& program, const Material& material,
                                   GLuint feedbackScratch) {
  for (const GlPropertyUniform& u : program.properties()) {
    switch (u.type) {
      case GL_FLOAT:
        gl_.Uniform1f(u.location, material.GetFloat(u.id));
        break;
      case GL_INT:
      case GL_BOOL:
        gl_.Uniform1i(u.location, static_cast<GLint>(material.GetFloat(u.id)));
        break;
      case GL_FLOAT_VEC2:
        gl_.Uniform2fv(u.location, 1, glm::value_ptr(material.GetVector(u.id)));
        break;
      case GL_FLOAT_VEC3:
        gl_.Uniform3fv(u.location, 1, glm::value_ptr(material.GetVector(u.id)));
        break;
      case GL_FLOAT_VEC4:
        gl_.Uniform4fv(u.location, 1, glm::value_ptr(material.GetVector(u.id)));
        break;
      case GL_SAMPLER_2D: {
        Texture* t = material.TextureAt(u.id);
        if (t && feedbackScratch && t == target_) {
          BindTexture(u.unit, feedbackScratch);
        } else if (Tex* tex = t ? Resolve(*t) : nullptr) {
          const GLuint name = SampledName(*tex);
          BindTexture(u.unit, name);
          ApplySampler(*tex, name, t->filterMode, t->wrapMode);
        } else {
          BindTexture(u.unit, whiteTexture_);
        }
        break;
      }
      default:
        break;
    }
  }
}

// --- Draws still running when their target is cleared ---

void GlRenderDevice::MarkTargetDrawn() {
  if (!target_) return;
  if (Tex* tex = Resolve(*target_)) {
    tex->drawnInFrame = tex->writtenInFrame = frameSerial_;
    ++tex->writes;
  }
}

// Mesa's software rasteriser (22.x) may clear a texture at once while a draw into it queued
// earlier is still being rasterised on its worker threads, and that draw then lands over the
// clear (a cleared paint buffer gets its paint back). Draws of earlier frames have finished by
// the time the next frame begins (the window's present waits for them), so only a clear of a
// texture drawn into since the last BeginFrame waits for the device first. Cameras clearing
// their targets at the start of their view never wait; clears made by game code between frames
// (resetting paint) wait once.
void GlRenderDevice::WaitForDrawsInto(Tex& tex) {
  if (tex.drawnInFrame != frameSerial_) return;
  gl_.Finish();
  ++stats_.clearWaits;
  tex.drawnInFrame = 0;
}

// --- Sampling render textures ---

// Draws sample a render texture through a copy of it, which holds the texture as it stood when
// the frame began: what a frame draws into a render texture shows from the next frame on. The
// copy keeps Mesa's software rasteriser (22.x) working on all its threads: sampling textures
// that the frame renders into, or that were rendered into at some time, split the frame's work
// into many small passes (a painting frame with eight paint buffers on screen and one being
// painted took 1.5 times as long). Textures filled by copies sample at the normal cost, and a
// copy made before anything goes into the texture in the frame never waits for draws. A copy
// is made again only when something has gone into the texture since the last one, so a
// painting frame copies the one buffer being painted, 256x256 texels. A feedback draw (one that
// samples the texture it draws into) needs the copy anyway: sampling the target gives undefined
// texels.
GLuint GlRenderDevice::SampledName(Tex& tex) {
  if (!tex.render) return tex.texture;
  if (tex.scratch && tex.writtenInFrame == frameSerial_) return tex.scratch;
  return SampledCopy(tex);
}

void GlRenderDevice::KeepFrameStartCopy(Tex& tex) {
  if (tex.scratch && tex.writtenInFrame != frameSerial_ && tex.copied != tex.writes)
    SampledCopy(tex);
}

GLuint GlRenderDevice::SampledCopy(Tex& tex) {
  if (!tex.scratch) {
    gl_.GenTextures(1, &tex.scratch);
    BindTexture(kUploadUnit, tex.scratch);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(tex.format.internalFormat), tex.width,
                   tex.height, 0, tex.format.format, tex.format.type, nullptr);
    const GLint filter = tex.magFilter > 0 ? tex.magFilter : GL_NEAREST;
    const GLint wrap = tex.wrap > 0 ? tex.wrap : GL_CLAMP_TO_EDGE;
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    tex.copyMinFilter = tex.copyMagFilter = filter;
    tex.copyWrap = wrap;
    gl_.GenFramebuffers(1, &tex.scratchFbo);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, tex.scratchFbo);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex.scratch, 0);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, state_.fbo);
    tex.copied = 0;
  }
  if (tex.copied != tex.writes) {
    // A same-size, same-format blit is a plain copy of the texels.
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, tex.fbo);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, tex.scratchFbo);
    gl_.BlitFramebuffer(0, 0, tex.width, tex.height, 0, 0, tex.width, tex.height,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, state_.fbo);
    tex.copied = tex.writes;
    ++stats_.textureCopies;
  }
  return tex.scratch;
}

GLuint GlRenderDevice::CopyTargetForFeedback() {
  Tex* tex = target_ ? Resolve(*target_) : nullptr;
  if (!tex || !tex->render) return 0;
  ++stats_.feedbackCopies;
  return SampledCopy(*tex);
}

// --- Meshes ---

GlProgram* GlRenderDevice::ProgramOr(const Material& material,
                                     const std::shared_ptr<Shader>& fallback) {
  const std::shared_ptr<Shader>& s = material.shader();
  if (!s || s->vertexPath().empty() || s->fragmentPath().empty()) return ProgramFor(fallback);
  return ProgramFor(s);
}

void GlRenderDevice::DrawMesh(const Mesh& mesh, const Material& material,
                              const Mat4& localToWorld) {
  if (!ok_ || mesh.vertexCount() == 0 || mesh.triangles().empty()) return;
  GlProgram* program = ProgramOr(material, lit_);
  if (!program) return;
  if (!target_) FlushPresent();
  const GpuMesh& gpu = EnsureMesh(mesh);
  const GLuint scratch = target_ && material.SamplesTexture(target_) ? CopyTargetForFeedback() : 0;
  UseProgram(*program);
  UploadView(*program);
  UploadLights(*program);
  ApplyShadow(*program);
  const GlBuiltinUniforms& u = program->builtins();
  if (u.model >= 0) gl_.UniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(localToWorld));
  if (u.normalMatrix >= 0) {
    const Mat3 normal = glm::transpose(glm::inverse(Mat3(localToWorld)));
    gl_.UniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
  }
  ApplyMaterial(*program, material, scratch);
  const Blend blend = BlendFor(material, false);
  SetBlend(blend);
  SetDepth(true, blend == Blend::Opaque);
  const std::shared_ptr<Shader>& shader = material.shader();
  SetCullBack(shader && shader->cull() == CullMode::Back);
  BindVao(gpu.vao);
  gl_.DrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  MarkTargetDrawn();
}

// --- Dynamic buffers ---

void GlRenderDevice::UploadDynamic(DynamicBuffer& b, const void* vertices, size_t vertexBytes,
                                   const void* indices, size_t indexBytes) {
  if (!b.vao) {
    gl_.GenVertexArrays(1, &b.vao);
    gl_.GenBuffers(1, &b.vbo);
    gl_.GenBuffers(1, &b.ibo);
    BindVao(b.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, b.vbo);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    constexpr GLsizei stride = sizeof(UiVertex);
    gl_.EnableVertexAttribArray(kAttribPosition);
    gl_.VertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    gl_.EnableVertexAttribArray(kAttribUV);
    gl_.VertexAttribPointer(kAttribUV, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    gl_.EnableVertexAttribArray(kAttribColor);
    gl_.VertexAttribPointer(kAttribColor, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(UiVertex, color)));
  }
  BindVao(b.vao);
  gl_.BindBuffer(GL_ARRAY_BUFFER, b.vbo);
  if (vertexBytes > b.vboBytes) {
    b.vboBytes = vertexBytes + vertexBytes / 2;
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vboBytes), nullptr, GL_STREAM_DRAW);
  }
  gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices);
  if (indices && indexBytes) {
    if (indexBytes > b.iboBytes) {
      b.iboBytes = indexBytes + indexBytes / 2;
      gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.iboBytes), nullptr,
                     GL_STREAM_DRAW);
    }
    gl_.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices);
  }
  ++stats_.bufferUploads;
}

// --- Particles ---

void GlRenderDevice::DrawParticles(const ParticleSystem& system, const Material& material) {
  const std::vector<Particle>& particles = system.particles();
  if (!ok_ || particles.empty()) return;
  DrawParticleQuads(particles.data(), particles.size(), material);
}

// A particle system draws nothing until it plays, and it starts playing in any frame, so its
// first draw would come in the middle of play: llvmpipe compiles the draw state of a program
// with its blend and depth settings, vertex layout and target on the first draw that uses it
// (LLVM's allocations and tens of milliseconds), and the streaming lists would grow to the
// system's first particle count. Drawing one particle of no size, which covers no pixel,
// through the same path at load compiles the state there; the lists get room for the cap.
void GlRenderDevice::PrepareParticles(const Material& material, int maxParticles) {
  if (!ok_) return;
  const size_t cap = static_cast<size_t>(std::max(maxParticles, 1));
  particleVertices_.reserve(cap * 4);
  particleIndices_.reserve(cap * 6);
  Particle nothing;
  nothing.size = 0.0f;
  SetRenderTarget(nullptr);  // the screen, where the game's cameras draw their particles
  DrawParticleQuads(&nothing, 1, material);
}

void GlRenderDevice::DrawParticleQuads(const Particle* particles, size_t n,
                                       const Material& material) {
  GlProgram* program = ProgramOr(material, particles_);
  if (!program) return;
  if (!target_) FlushPresent();
  static_assert(sizeof(ParticleVertex) == sizeof(UiVertex) &&
                    offsetof(ParticleVertex, uv) == offsetof(UiVertex, uv) &&
                    offsetof(ParticleVertex, color) == offsetof(UiVertex, color),
                "particles stream through the UI vertex layout");
  // Camera-facing: the corners spread along the view's right and up axes.
  const Mat4& v = camera_.view;
  const Vec3 right{v[0][0], v[1][0], v[2][0]};
  const Vec3 up{v[0][1], v[1][1], v[2][1]};
  particleVertices_.resize(n * 4);
  for (size_t i = 0; i < n; ++i) {
    const Particle& p = particles[i];
    const Vec3 r = right * (p.size * 0.5f);
    const Vec3 u = up * (p.size * 0.5f);
    ParticleVertex* q = &particleVertices_[i * 4];
    q[0] = {p.position - r - u, {0.0f, 0.0f}, p.color};
    q[1] = {p.position + r - u, {1.0f, 0.0f}, p.color};
    q[2] = {p.position + r + u, {1.0f, 1.0f}, p.color};
    q[3] = {p.position - r + u, {0.0f, 1.0f}, p.color};
  }
  // Quad indices never change; they grow with the largest system seen.
  const bool grow = particleIndices_.size() < n * 6;
  if (grow) {
    const size_t old = particleIndices_.size() / 6;
    particleIndices_.resize(n * 6);
    for (size_t i = old; i < n; ++i) {
      const uint32_t b = static_cast<uint32_t>(i * 4);
      const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::copy(quad, quad + 6, &particleIndices_[i * 6]);
    }
  }
  UploadDynamic(particleBuffer_, particleVertices_.data(), n * 4 * sizeof(ParticleVertex),
                grow ? particleIndices_.data() : nullptr,
                grow ? particleIndices_.size() * sizeof(uint32_t) : 0);
  const GLuint scratch = target_ && material.SamplesTexture(target_) ? CopyTargetForFeedback() : 0;
  UseProgram(*program);
  UploadView(*program);
  UploadLights(*program);
  const GlBuiltinUniforms& b = program->builtins();
  const Mat4 identity{1.0f};
  if (b.model >= 0) gl_.UniformMatrix4fv(b.model, 1, GL_FALSE, glm::value_ptr(identity));
  ApplyMaterial(*program, material, scratch);
  SetBlend(BlendFor(material, true));
  SetDepth(true, false);
  SetCullBack(false);
  gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  MarkTargetDrawn();
}

}  // namespace tf
