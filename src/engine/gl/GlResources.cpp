// GlRenderDevice: storage. Textures and their sampler settings, render textures (formats,
// depth, framebuffers), meshes in GPU buffers, programs per shader asset, the glyph atlas.
#include <algorithm>
#include <cstring>

#include "core/Log.h"
#include "engine/data/Enum.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/text/GlyphAtlas.h"

namespace tf {

// --- Textures ---

bool GlRenderDevice::HasExtension(const char* name) const {
  return std::find(extensions_.begin(), extensions_.end(), name) != extensions_.end();
}

// Gives null for an id that is not in the table, so callers test the result before use.
GlRenderDevice::Tex* GlRenderDevice::FindTex(DeviceTextureId id) {
  auto it = textures_.find(id);
  return it == textures_.end() ? nullptr : &it->second;
}

// An id that is not in the table gives 0, which is GL's name for no texture.
GLuint GlRenderDevice::GlTextureName(DeviceTextureId id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? 0 : it->second.texture;
}

// Moves the GL names into the table and hands out the next id. Ids count upward here, so the id of
// a released texture finds nothing instead of a newer texture.
DeviceTextureId GlRenderDevice::AddTex(Tex tex) {
  const DeviceTextureId id = nextTextureId_++;
  textures_.emplace(id, tex);
  return id;
}

// Deletes every GL object the entry owns, after clearing the cached bindings that mention them. GL
// may hand out a deleted name again, and a cache that still held it would take the new object for
// one already bound.
void GlRenderDevice::FreeTex(Tex& tex) {
  for (GLuint& unit : state_.textures)
    if (unit == tex.texture || unit == tex.scratch) unit = 0;
  // ~0u marks the framebuffer binding as unknown. Zero would not do, because it is a real
  // framebuffer name in GL.
  if (tex.fbo && state_.fbo == tex.fbo) state_.fbo = ~0u;
  if (tex.texture) gl_.DeleteTextures(1, &tex.texture);
  if (tex.scratch) gl_.DeleteTextures(1, &tex.scratch);
  if (tex.fbo) gl_.DeleteFramebuffers(1, &tex.fbo);
  if (tex.scratchFbo) gl_.DeleteFramebuffers(1, &tex.scratchFbo);
  if (tex.depth) gl_.DeleteRenderbuffers(1, &tex.depth);
  // Resetting the entry drops the deleted names, so freeing it a second time deletes nothing.
  tex = Tex{};
}

// Sends the pixels to level 0 of the texture. Storage is kept when the recorded size matches and
// allocated anew when it does not, so a texture may change size between updates and keep its id.
void GlRenderDevice::UploadPixels(Tex& tex, const Texture2D& texture) {
  BindTexture(kUploadUnit, tex.texture);
  const bool sameSize = tex.width == texture.width() && tex.height == texture.height();
  if (sameSize) {
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tex.width, tex.height, GL_RGBA, GL_UNSIGNED_BYTE,
                      texture.pixels().data());
  } else {
    // The new size is recorded here, and the next upload compares against it to choose the
    // in-place path.
    tex.width = texture.width();
    tex.height = texture.height();
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width, tex.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   texture.pixels().data());
  }
  // Only trilinear filtering gets a mip chain. It is rebuilt after each upload because GL leaves
  // the smaller levels as they were when level 0 changes.
  tex.mipmaps = texture.filterMode == FilterMode::Trilinear;
  if (tex.mipmaps) gl_.GenerateMipmap(GL_TEXTURE_2D);
  ++stats_.bufferUploads;
}

DeviceTextureId GlRenderDevice::CreateTexture(const Texture2D& texture) {
  if (!ok_) return 0;
  // Errors left by earlier calls are not this texture's.
  for (int i = 0; i < 8 && gl_.GetError() != GL_NO_ERROR; ++i) {
  }
  // The texture is filled before it gets an id, so a failed upload is undone with FreeTex alone
  // and the table never holds a half-made entry. The caller sees 0.
  Tex tex;
  gl_.GenTextures(1, &tex.texture);
  UploadPixels(tex, texture);
  if (gl_.GetError() != GL_NO_ERROR) {
    // Out of memory, or a size the driver will not make: one line, and draws sample white.
    Log::Error("GL device: texture {} ({}x{}) cannot be made", texture.name, texture.width(),
               texture.height());
    FreeTex(tex);
    return 0;
  }
  return AddTex(tex);
}

// Only textures filled from pixels are updated. Render textures are passed over, since their
// storage was allocated in a format of their own and is written by drawing; unknown ids do
// nothing.
void GlRenderDevice::UpdateTexture(DeviceTextureId id, const Texture2D& texture) {
  if (Tex* tex = FindTex(id); tex && !tex->render) UploadPixels(*tex, texture);
}

// The GL objects have to go before the entry is erased, because the entry holds the only names to
// delete them by in the table. Releasing an unknown id does nothing.
void GlRenderDevice::ReleaseTexture(DeviceTextureId id) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  FreeTex(it->second);
  textures_.erase(it);
}

// Goes through the id the texture reports for this device. The result is null when that id is not
// in the table.
GlRenderDevice::Tex* GlRenderDevice::Resolve(Texture& texture) {
  return FindTex(texture.DeviceId(*this));
}

// --- Render textures ---

void GlRenderDevice::WarnFormatOnce(RenderTextureFormat format, const char* why) {
  // There is one flag per format value, and the list grows to fit: value 5 on an empty list makes
  // it six long. The flag is not per reason, so a format already reported by FormatFor stays
  // silent if CreateRenderTexture falls back for it later.
  const size_t i = static_cast<size_t>(format);
  if (warnedFormats_.size() <= i) warnedFormats_.resize(i + 1, false);
  if (warnedFormats_[i]) return;
  warnedFormats_[i] = true;
  Log::Warning("GL device: render texture format {} {}; using RGBA8", EnumToName(format), why);
}

// Maps the engine's format to the internal format, pixel layout and component type that GL needs.
// A format that cannot be had becomes RGBA8, so the caller always gets something to try.
GlTextureFormat GlRenderDevice::FormatFor(RenderTextureFormat format) {
  using F = RenderTextureFormat;
  // A default-constructed GlTextureFormat is RGBA8; the retry in CreateRenderTexture relies on
  // this too.
  const GlTextureFormat rgba8;
  auto floatFormat = [&](GLenum internal, GLenum fmt, GLenum type, bool half) -> GlTextureFormat {
    if (!colorBufferFloat_) {
      WarnFormatOnce(format, "needs EXT_color_buffer_float, which this context lacks");
      return rgba8;
    }
    // The last field says whether linear filtering works. Half floats have it in any case, while
    // 32-bit floats depend on floatLinear_, since OpenGL ES 3 filters those only with an
    // extension.
    return {internal, fmt, type, true, half || floatLinear_};
  };
  switch (format) {
    case F::ARGBHalf:
    case F::DefaultHDR:
    case F::ARGB64:
      return floatFormat(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, true);
    case F::ARGBFloat:
      return floatFormat(GL_RGBA32F, GL_RGBA, GL_FLOAT, false);
    case F::RGHalf:
      return floatFormat(GL_RG16F, GL_RG, GL_HALF_FLOAT, true);
    case F::RGFloat:
      return floatFormat(GL_RG32F, GL_RG, GL_FLOAT, false);
    case F::RHalf:
    case F::R16:
      return floatFormat(GL_R16F, GL_RED, GL_HALF_FLOAT, true);
    case F::RFloat:
      return floatFormat(GL_R32F, GL_RED, GL_FLOAT, false);
    case F::RGB111110Float:
      // This format has no alpha channel, so shaders that sample it read an alpha of 1.
      return floatFormat(GL_R11F_G11F_B10F, GL_RGB, GL_HALF_FLOAT, true);
    case F::R8:
      return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, false, true};
    case F::RG16:
      return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, false, true};
    case F::Depth:
    case F::Shadowmap:
      WarnFormatOnce(format, "is not sampled as depth here");
      return rgba8;
    case F::ARGBInt:
    case F::RGInt:
    case F::RInt:
    case F::RGBAUShort:
    case F::RG32:
      WarnFormatOnce(format, "is an integer format shaders cannot filter");
      return rgba8;
    // Unlike the two groups above, these become RGBA8 with no warning, even where the named bit
    // layout differs.
    case F::ARGB32:
    case F::Default:
    case F::BGRA32:
    case F::RGB565:
    case F::ARGB4444:
    case F::ARGB1555:
    case F::ARGB2101010:
      break;
  }
  return rgba8;
}

// Builds the color texture and its framebuffer, retries once in RGBA8, adds depth or stencil if
// asked, clears the result and only then gives it an id. A size that is not positive or is too
// large, or a framebuffer that stays incomplete, gives 0.
DeviceTextureId GlRenderDevice::CreateRenderTexture(const RenderTexture& texture) {
  if (!ok_) return 0;
  const RenderTextureDescriptor desc = texture.descriptor();
  if (desc.width <= 0 || desc.height <= 0) return 0;
  // Asking the driver for more than it makes is undefined in places (some abort outright).
  const int side = std::min(maxTextureSize_, maxRenderbufferSize_);
  if (desc.width > side || desc.height > side) {
    Log::Error(
        "GL device: render texture {} ({}x{}) cannot be made: this device makes sides up "
        "to {}",
        texture.name, desc.width, desc.height, side);
    return 0;
  }
  // Errors left by earlier calls are not this texture's.
  for (int i = 0; i < 8 && gl_.GetError() != GL_NO_ERROR; ++i) {
  }
  // Building the target rebinds the framebuffer, so the current one is remembered to be put back
  // at the end. It may be ~0u, meaning the binding is not known.
  const GLuint previousFbo = state_.fbo;
  Tex tex;
  tex.render = true;
  tex.width = desc.width;
  tex.height = desc.height;
  tex.format = FormatFor(desc.colorFormat);
  gl_.GenTextures(1, &tex.texture);
  gl_.GenFramebuffers(1, &tex.fbo);
  // May run twice on the same texture and framebuffer names; the second run replaces the storage
  // with one in the new format. It leaves the new framebuffer bound, which the depth attachment
  // and the clear below need.
  auto allocate = [&] {
    BindTexture(kUploadUnit, tex.texture);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(tex.format.internalFormat), tex.width,
                   tex.height, 0, tex.format.format, tex.format.type, nullptr);
    ApplySampler(tex, tex.texture, texture.filterMode, texture.wrapMode);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, tex.fbo);
    // The bind above goes straight to GL, so the cached binding has to be set by hand.
    state_.fbo = tex.fbo;
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex.texture, 0);
    return gl_.GetError() == GL_NO_ERROR &&
           gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  };
  bool complete = allocate();
  // When the first try was already RGBA8, a second would only repeat it, so the failure stands.
  if (!complete && tex.format.internalFormat != GL_RGBA8) {
    WarnFormatOnce(desc.colorFormat, "cannot be rendered into on this context");
    tex.format = GlTextureFormat{};
    // No GL filter or wrap mode is -1, so the recorded sampler settings count as unset and are
    // applied afresh for the new format, which may filter differently.
    tex.minFilter = tex.magFilter = tex.wrap = -1;
    complete = allocate();
  }
  if (complete && (desc.depthBufferBits > 0 || desc.stencilFormat != StencilFormat::None)) {
    const bool stencil = desc.stencilFormat != StencilFormat::None;
    // Only 16 bits without stencil gets the small format; all else shares the packed 24/8 one. A
    // request for 16 bits with stencil, or for stencil with 0 depth bits, therefore ends up with
    // 24 bits of depth and 8 of stencil. The attachment point below must match this choice.
    const GLenum depthFormat =
        desc.depthBufferBits == 16 && !stencil ? GL_DEPTH_COMPONENT16 : GL_DEPTH24_STENCIL8;
    gl_.GenRenderbuffers(1, &tex.depth);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, tex.depth);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, depthFormat, tex.width, tex.height);
    gl_.FramebufferRenderbuffer(
        GL_FRAMEBUFFER,
        depthFormat == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
        GL_RENDERBUFFER, tex.depth);
    // The framebuffer is checked again, because a complete color target can become incomplete once
    // depth is attached.
    complete = gl_.GetError() == GL_NO_ERROR &&
               gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  if (!complete) {
    // Out of memory, or a framebuffer the driver will not complete: one line, and the caller
    // goes on without the texture.
    Log::Error("GL device: render texture {} ({}x{}) cannot be made", texture.name, tex.width,
               tex.height);
    FreeTex(tex);
    // FreeTex has just deleted the bound framebuffer, so another must be bound. With no known
    // previous one, that is the screen's.
    BindFramebuffer(previousFbo == ~0u ? screenFbo_ : previousFbo);
    return 0;
  }
  // New targets start transparent black with far depth, whatever the driver left there.
  gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // A clear obeys the write masks, so depth writes are switched on first, as the color channels
  // were above. The depth test keeps its current setting.
  SetDepth(state_.depthTest == 1, true);
  gl_.ClearColor(0, 0, 0, 0);
  gl_.ClearDepth(1.0f);
  // Bits for buffers the target lacks have no effect, so one call serves targets with and without
  // depth or stencil.
  gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // If the previous binding was unknown, the new target simply stays bound, and the cache already
  // says so.
  if (previousFbo != ~0u) BindFramebuffer(previousFbo);
  return AddTex(tex);
}

// --- Meshes ---

void GlRenderDevice::UploadMesh(const Mesh& mesh) {
  // Lets a mesh be sent to the GPU ahead of its first draw. EnsureMesh does nothing further when
  // the version is unchanged.
  if (ok_) EnsureMesh(mesh);
}

// Returns the GPU copy of a mesh, uploading it again only when the mesh's version differs from the
// one recorded. A fresh entry must start with a version no mesh reports, or the first call would
// return it without buffers.
GlRenderDevice::GpuMesh& GlRenderDevice::EnsureMesh(const Mesh& mesh) {
  GpuMesh& m = meshes_[&mesh];
  if (m.version == mesh.version()) return m;
  // Runs once per mesh. The vertex array object records the attribute layout and the index buffer
  // binding, so later uploads only replace buffer contents.
  if (!m.vao) {
    gl_.GenVertexArrays(1, &m.vao);
    gl_.GenBuffers(1, &m.vbo);
    gl_.GenBuffers(1, &m.ibo);
    BindVao(m.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    // Vertices are interleaved as three floats of position, three of normal and two of UV: 32
    // bytes each, with the normal at byte 12 and the UV at byte 24. The packing loop below must
    // keep to the same layout.
    constexpr GLsizei stride = 8 * sizeof(float);
    gl_.EnableVertexAttribArray(kAttribPosition);
    gl_.VertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl_.EnableVertexAttribArray(kAttribNormal);
    gl_.VertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(3 * sizeof(float)));
    gl_.EnableVertexAttribArray(kAttribUV);
    gl_.VertexAttribPointer(kAttribUV, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(6 * sizeof(float)));
  }
  m.version = mesh.version();
  const size_t n = mesh.vertices().size();
  // The scratch array is a member, so its memory is reused from mesh to mesh. Filling it with
  // zeros gives vertices without normals or UVs defined values.
  meshVertices_.assign(n * 8, 0.0f);
  // Normals and UVs count only when there is exactly one per vertex. With 4 vertices and 3
  // normals, all the normals stay zero, which also keeps the loop from reading past the shorter
  // array.
  const bool hasNormals = mesh.normals().size() == n;
  const bool hasUV = mesh.uv().size() == n;
  for (size_t i = 0; i < n; ++i) {
    float* v = &meshVertices_[i * 8];
    // Copying from the address of x relies on the vector's components lying next to each other as
    // floats.
    std::memcpy(v, &mesh.vertices()[i].x, 3 * sizeof(float));
    if (hasNormals) std::memcpy(v + 3, &mesh.normals()[i].x, 3 * sizeof(float));
    if (hasUV) std::memcpy(v + 6, &mesh.uv()[i].x, 2 * sizeof(float));
  }
  BindVao(m.vao);
  // The array buffer binding is not part of the vertex array object, so it is bound again here.
  // The index buffer needs no such call, since binding the vertex array object brought it back.
  gl_.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshVertices_.size() * sizeof(float)),
                 meshVertices_.data(), GL_STATIC_DRAW);
  const auto& tris = mesh.triangles();
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(tris.size() * sizeof(uint32_t)),
                 tris.data(), GL_STATIC_DRAW);
  m.indexCount = static_cast<GLsizei>(tris.size());
  ++stats_.bufferUploads;
  return m;
}

// --- Programs ---

GlProgram* GlRenderDevice::ProgramFor(const std::shared_ptr<Shader>& shader) {
  // No shader means the lit program, if there is one.
  if (!shader) return lit_ && shader != lit_ ? ProgramFor(lit_) : nullptr;
  auto it = programs_.find(shader.get());
  if (it == programs_.end()) {
    ProgramEntry entry;
    // The table is keyed by the shader's address. Holding a reference here keeps that address from
    // being reused by another shader while the entry exists.
    entry.shader = shader;
    // Shaders made in code declare properties only; they draw with the lit program.
    entry.sourceless = shader->vertexPath().empty() || shader->fragmentPath().empty();
    // The entry is stored even if loading fails, so a broken shader is read and reported once, not
    // at every draw. Its program is then null.
    if (!entry.sourceless) LoadProgram(entry);
    it = programs_.emplace(shader.get(), std::move(entry)).first;
  }
  ProgramEntry& entry = it->second;
  // The comparison with lit_ stops the recursion: a lit shader without sources of its own would
  // otherwise call this for itself without end.
  if (entry.sourceless) return shader != lit_ && lit_ ? ProgramFor(lit_) : nullptr;
  if (!entry.perLightCount) return entry.program.get();
  // The count is clamped because it becomes an array index. The shadow variant is used only when a
  // shadow is on and what is being drawn receives it.
  return VariantFor(entry, std::clamp(pointCount_, 0, kMaxPointLights),
                    shadowOn_ && receiveShadows_);
}

GlProgram* GlRenderDevice::VariantFor(ProgramEntry& entry, int pointLights, bool shadows) {
  // The variants without shadow come first, then those with it. If kMaxPointLights were 4, two
  // lights would give index 2 without shadow and 2 + 5 = 7 with it.
  const size_t index = static_cast<size_t>(pointLights) + (shadows ? kMaxPointLights + 1 : 0);
  std::unique_ptr<GlProgram>& variant = entry.byLights[index];
  // Each variant is built when first asked for. A failure is remembered per variant, so it is not
  // compiled again at every draw, and callers get null.
  if (!variant && !entry.failed[index]) {
    variant = GlProgram::Build(gl_, config_.api, entry.vertex, entry.fragment, entry.shader->name(),
                               PointLightDefine(pointLights) + ShadowDefine(shadows), &entry.error);
    state_.program = ~0u;  // building uses the program to set its sampler units
    entry.failed[index] = !variant;
    ++stats_.programBuilds;
    if (!variant) ReportBuildFailure(entry);
  }
  return variant.get();
}

void GlRenderDevice::ReportBuildFailure(const ProgramEntry& entry) {
  // A check reports the failure itself, in its own line.
  if (checking_) return;
  const Shader& shader = *entry.shader;
  Log::Error("{}: {}", shader.path().empty() ? shader.name() : shader.path(), entry.error);
}

namespace {

// Whether a GLSL source names an identifier outside its comments.
bool NamesIdentifier(const std::string& source, const std::string& name) {
  const auto isWord = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  // Walks the source word by word and passes over both kinds of comment. A comment that never ends
  // hides the rest of the source, so the answer is then no.
  size_t i = 0;
  while (i < source.size()) {
    if (source.compare(i, 2, "//") == 0) {
      i = source.find('\n', i);
      if (i == std::string::npos) return false;
      continue;
    }
    if (source.compare(i, 2, "/*") == 0) {
      i = source.find("*/", i + 2);
      if (i == std::string::npos) return false;
      i += 2;
      continue;
    }
    if (!isWord(source[i])) {
      ++i;
      continue;
    }
    // The whole run of word characters is taken before comparing, so looking for _Color does not
    // match inside _Color2.
    size_t end = i;
    while (end < source.size() && isWord(source[end]))
      ++end;
    if (source.compare(i, end - i, name) == 0 && end - i == name.size()) return true;
    i = end;
  }
  return false;
}

const char* DeclaredTypeName(ShaderPropertyType type) {
  switch (type) {
    case ShaderPropertyType::Float:
      return "a float";
    case ShaderPropertyType::Range:
      return "a range";
    case ShaderPropertyType::Color:
      return "a color";
    case ShaderPropertyType::Vector:
      return "a vector";
    case ShaderPropertyType::Texture:
      return "a texture";
  }
  return "a property";
}

const char* GlslTypeName(GLenum type) {
  switch (type) {
    case GL_FLOAT:
      return "float";
    case GL_INT:
      return "int";
    case GL_BOOL:
      return "bool";
    case GL_FLOAT_VEC2:
      return "vec2";
    case GL_FLOAT_VEC3:
      return "vec3";
    case GL_FLOAT_VEC4:
      return "vec4";
    case GL_SAMPLER_2D:
      return "sampler2D";
    case GL_FLOAT_MAT3:
      return "mat3";
    case GL_FLOAT_MAT4:
      return "mat4";
    default:
      return "uniform of another type";
  }
}

// Whether a material value of the declared type reaches a uniform of this GL type.
bool Uploads(ShaderPropertyType declared, GLenum type) {
  switch (declared) {
    case ShaderPropertyType::Float:
    case ShaderPropertyType::Range:
      return type == GL_FLOAT || type == GL_INT || type == GL_BOOL;
    case ShaderPropertyType::Color:
    case ShaderPropertyType::Vector:
      // The sizes need not agree: a color may feed a vec3. A single float does not count.
      return type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 || type == GL_FLOAT_VEC4;
    case ShaderPropertyType::Texture:
      return type == GL_SAMPLER_2D;
  }
  return false;
}

}  // namespace

// Compares the declared properties with the uniforms the built program really has, and stops at
// the first one that does not fit, leaving its position and name in the error.
bool GlRenderDevice::CheckDeclarations(const Shader& shader, const GlProgram& program,
                                       std::string& error) const {
  std::string vertex, fragment;
  // The files are read again because LoadProgram drops its copies once a shader without light
  // variants is built. Includes are not expanded in these texts.
  ReadTextFile(shader.vertexPath(), vertex);
  ReadTextFile(shader.fragmentPath(), fragment);
  const auto& declared = shader.properties();
  for (size_t i = 0; i < declared.size(); ++i) {
    const ShaderProperty& p = declared[i];
    const std::string at = Format("/properties/{} (\"{}\")", i, p.name);
    if (const GlPropertyUniform* u = program.Find(p.id)) {
      if (Uploads(p.type, u->type)) continue;
      // A color declared first in the list as _Tint over a float uniform gives: /properties/0
      // ("_Tint"): declared a color, but the GLSL has a float _Tint.
      error = Format("{}: declared {}, but the GLSL has a {} {}", at, DeclaredTypeName(p.type),
                     GlslTypeName(u->type), p.name);
      return false;
    }
    // The device reads these from the material itself; the GLSL need not have them.
    if ((p.name == kAdditiveProperty || p.name == kResolutionProperty) && p.isFloat()) continue;
    // Not an active uniform: the compiler dropped it as unused, or the GLSL never had it.
    if (!NamesIdentifier(vertex, p.name) && !NamesIdentifier(fragment, p.name)) {
      error = Format("{}: declared, but neither GLSL file has a uniform {}", at, p.name);
      return false;
    }
    // The name occurs in the source but is not an active uniform. That is accepted for numbers,
    // colors and vectors, but a texture that is never sampled is reported.
    if (p.isTexture()) {
      error = Format("{}: declared a texture the program does not sample", at);
      return false;
    }
  }
  return true;
}

// A null shader, or one without both source paths, passes, since there is nothing to build.
bool GlRenderDevice::CheckShader(const std::shared_ptr<Shader>& shader, std::string& error) {
  if (!shader || shader->vertexPath().empty() || shader->fragmentPath().empty()) return true;
  // Silences ReportBuildFailure for the builds below; the caller gets the text through the error
  // argument instead.
  checking_ = true;
  ProgramFor(shader);
  // The lookup cannot fail: ProgramFor has stored an entry for this shader, whether or not it
  // built.
  ProgramEntry& entry = programs_.at(shader.get());
  // The variants of a per-light shader differ only in the light count and the shadow: the two
  // without lights check the sources, and the one with the shadow (it has every uniform of the
  // other) the declarations.
  const GlProgram* program = entry.program.get();
  if (entry.perLightCount)
    program = VariantFor(entry, 0, false) ? VariantFor(entry, 0, true) : nullptr;
  checking_ = false;
  if (!program) {
    // Failed builds are not repeated, so this text may come from an attempt made before the check.
    error = entry.error.empty() ? "does not build" : entry.error;
    return false;
  }
  return CheckDeclarations(*shader, *program, error);
}

// Reads both sources, expands their includes and builds either one program or the first light
// variants. On failure the reason stays in the entry's error and no program is set.
void GlRenderDevice::LoadProgram(ProgramEntry& entry) {
  const Shader& shader = *entry.shader;
  if (!ReadTextFile(shader.vertexPath(), entry.vertex)) {
    entry.error = "cannot read " + shader.vertexPath();
    ReportBuildFailure(entry);
    return;
  }
  if (!ReadTextFile(shader.fragmentPath(), entry.fragment)) {
    entry.error = "cannot read " + shader.fragmentPath();
    ReportBuildFailure(entry);
    return;
  }
  for (auto [source, path] : {std::pair{&entry.vertex, &shader.vertexPath()},
                              std::pair{&entry.fragment, &shader.fragmentPath()}}) {
    const size_t slash = path->find_last_of('/');
    // Includes are looked up from the folder of the file that names them: "fx/glow.frag" gives
    // "fx", and a bare "glow.frag" gives ".".
    const std::string dir = slash == std::string::npos ? "." : path->substr(0, slash);
    if (!ExpandIncludes(*source, dir, *path, entry.error)) {
      ReportBuildFailure(entry);
      source->clear();
      return;
    }
  }
  // Tested after the includes are expanded, so a light count used only inside an included file is
  // noticed too.
  entry.perLightCount = UsesPointLightCount(entry.vertex) || UsesPointLightCount(entry.fragment);
  if (entry.perLightCount) {
    // The variants for no point light and for one, with and without the shadow, are built
    // now, with the shader: built on first use, the frame an effect's light first fades in
    // would stall on the build. (Sources that do not build without a light are not tried again
    // with one.)
    for (bool shadows : {false, true})
      if (VariantFor(entry, 0, shadows)) VariantFor(entry, 1, shadows);
    // The sources stay in the entry here, because VariantFor compiles further light counts from
    // them later. The single program below needs them no more and clears them.
    return;
  }
  entry.program = GlProgram::Build(gl_, config_.api, entry.vertex, entry.fragment, shader.name(),
                                   {}, &entry.error);
  state_.program = ~0u;  // building uses the program to set its sampler units
  ++stats_.programBuilds;
  if (!entry.program) ReportBuildFailure(entry);
  entry.vertex.clear();
  entry.fragment.clear();
}

// --- Glyph atlas ---

GLuint GlRenderDevice::AtlasTexture(const GlyphAtlas& atlas) {
  AtlasTex& a = atlases_[&atlas];
  // The usual path: the texture is current and nothing is bound or uploaded. Version and size must
  // both match.
  if (a.texture && a.version == atlas.version() && a.width == atlas.width() &&
      a.height == atlas.height())
    return a.texture;
  if (!a.texture) gl_.GenTextures(1, &a.texture);
  BindTexture(kUploadUnit, a.texture);
  // An atlas with no size, or with fewer bytes than its size calls for, is not uploaded, since GL
  // would read past the end of the pixels. White is used instead, and as the version is not
  // recorded, the next call tries again. The cast comes before the multiplication so that the
  // product is computed as size_t.
  if (atlas.width() <= 0 || atlas.height() <= 0 ||
      atlas.pixels().size() < static_cast<size_t>(atlas.width()) * atlas.height())
    return whiteTexture_;
  if (a.width == atlas.width() && a.height == atlas.height()) {
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, a.width, a.height, GL_RED, GL_UNSIGNED_BYTE,
                      atlas.pixels().data());
  } else {
    a.width = atlas.width();
    a.height = atlas.height();
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, a.width, a.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                   atlas.pixels().data());
    // There are no mip levels here, and GL's default minifying filter expects them; without this
    // setting the texture would be incomplete and not sample properly. The settings belong to the
    // texture object, so in-place updates need not repeat them.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  a.version = atlas.version();
  ++stats_.bufferUploads;
  return a.texture;
}

}  // namespace tf
