// GlRenderDevice: the key light's shadow map. One pass per frame, before the views: the
// casters' depth as the light sees it, into a depth texture that the lit shaders compare
// against in the sampler (sampler2DShadow, bilinear, so each tap is a 2x2 filter). Depth
// textures with comparison work alike on GL 3.3 core, GL ES 3.0 and WebGL2.
//
// On Mesa's software rasteriser a frame that samples the map it has just drawn waits for the
// shadow pass to be rasterised before its views go on (and costs about 4 ms more of its
// threads at 1280x720), so there the frame samples the map drawn in the frame before it, with
// that frame's matrix: shadows lag one frame (a sixtieth of a second) behind what casts them.
// The two maps take turns. Elsewhere the frame samples the map it draws.
//
// A pass gathers its casters and draws them at its end, unless the newest map already holds
// the same meshes at the same places, seen by the same matrix at the same size: then that map
// is sampled as it is (drawn in an earlier frame, it holds no lag and costs no wait). The
// painting stage and the win panel hold still for seconds at a time.
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <string_view>

#include "core/Log.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace tf {

namespace {

void DepthTexture(const GlFunctions& gl, int size, const void* pixels) {
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                GL_UNSIGNED_INT, pixels);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

}  // namespace

bool GlRenderDevice::EnsureShadowMap(int size) {
  if (!noShadow_) {
    // The map of frames without a pass: one texel at the far end, so nothing is in shadow.
    gl_.GenTextures(1, &noShadow_);
    BindTexture(kUploadUnit, noShadow_);
    const uint32_t far = 0xffffffffu;
    DepthTexture(gl_, 1, &far);
    const GLubyte* renderer = gl_.GetString(GL_RENDERER);
    shadowLastFrame_ =
        renderer && std::string_view(reinterpret_cast<const char*>(renderer)).find("llvmpipe") !=
                        std::string_view::npos;
  }
  if (size <= 0 || size == shadowSize_) return true;
  shadowDrawn_ = false;  // the maps are remade: nothing drawn to sample yet
  shadowKept_ = false;
  passCasters_.reserve(256);  // room for a busy scene's casters, so steady play does not grow it
  keptCasters_.reserve(256);
  for (int i = 0; i < 2; ++i) {
    if (!shadowFbo_[i]) gl_.GenFramebuffers(1, &shadowFbo_[i]);
    if (!shadowDepth_[i]) gl_.GenTextures(1, &shadowDepth_[i]);
    BindTexture(kUploadUnit, shadowDepth_[i]);
    DepthTexture(gl_, size, nullptr);
    BindFramebuffer(shadowFbo_[i]);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth_[i],
                             0);
    const GLenum none = GL_NONE;
    gl_.DrawBuffers(1, &none);
    gl_.ReadBuffer(GL_NONE);
    if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("GL device: the {}x{} shadow map is not complete; drawing without shadows", size,
                 size);
      shadowSize_ = -1;
      return false;
    }
  }
  shadowSize_ = size;
  return true;
}

void GlRenderDevice::FreeShadowMaps() {
  for (int i = 0; i < 2; ++i) {
    if (shadowFbo_[i]) gl_.DeleteFramebuffers(1, &shadowFbo_[i]);
    if (shadowDepth_[i]) gl_.DeleteTextures(1, &shadowDepth_[i]);
    shadowFbo_[i] = shadowDepth_[i] = 0;
  }
  if (noShadow_) gl_.DeleteTextures(1, &noShadow_);
  noShadow_ = 0;
  shadowSize_ = 0;
  shadowKept_ = false;
}

bool GlRenderDevice::BeginShadowPass(const ShadowView& view) {
  if (!ok_ || shadowSize_ < 0) return false;
  shadowProgram_ = ProgramFor(shadowShader_);
  const int size = std::clamp(view.resolution, 16, 2048);
  if (!shadowProgram_ || !EnsureShadowMap(size)) return false;
  passSize_ = size;
  passCasters_.clear();
  passMatrix_ = view.worldToShadow;
  passParams_ = Vec4{std::clamp(view.strength, 0.0f, 1.0f), view.texelWorld,
                     1.0f / static_cast<float>(size), 0.0f};
  return true;
}

void GlRenderDevice::DrawShadowCaster(const Mesh& mesh, const Mat4& localToWorld) {
  if (!shadowProgram_ || mesh.vertexCount() == 0 || mesh.triangles().empty()) return;
  const GpuMesh& gpu = EnsureMesh(mesh);
  passCasters_.push_back({mesh.version(), localToWorld, gpu.vao, gpu.indexCount});
}

void GlRenderDevice::DrawShadowMap() {
  // The map is not sampled while it is drawn.
  BindTexture(kShadowUnit, noShadow_);
  BindFramebuffer(shadowFbo_[shadowDraw_]);
  gl_.Viewport(0, 0, passSize_, passSize_);
  SetDepth(true, true);
  gl_.ClearDepth(1.0f);
  gl_.Clear(GL_DEPTH_BUFFER_BIT);
  SetBlend(Blend::Opaque);
  // Both faces cast (open meshes such as quads too); the slope-scaled offset keeps lit faces
  // off the depth of their own texels.
  SetCullBack(false);
  gl_.Enable(GL_POLYGON_OFFSET_FILL);
  gl_.PolygonOffset(1.5f, 2.0f);
  UseProgram(*shadowProgram_);
  const GlBuiltinUniforms& u = shadowProgram_->builtins();
  if (u.shadowMatrix >= 0)
    gl_.UniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(passMatrix_));
  for (const ShadowCaster& c : passCasters_) {
    if (u.model >= 0) gl_.UniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(c.localToWorld));
    BindVao(c.vao);
    gl_.DrawElements(GL_TRIANGLES, c.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
  }
  gl_.Disable(GL_POLYGON_OFFSET_FILL);
  ++stats_.shadowMapDraws;
}

void GlRenderDevice::EndShadowPass() {
  if (!shadowProgram_) return;
  const bool keep = shadowKept_ && passMatrix_ == keptMatrix_ && passParams_ == keptParams_ &&
                    passCasters_ == keptCasters_;
  if (keep) {
    // The newest map shows this frame as it is, lagging or not.
    ++stats_.shadowMapKeeps;
    shadowOn_ = true;
    shadowSampled_ = shadowDepth_[1 - shadowDraw_];
    shadowMatrix_ = passMatrix_;
    shadowParams_ = passParams_;
    if (shadowLastFrame_) {
      shadowDrawn_ = true;
      shadowPassed_ = true;
      lastPassMatrix_ = passMatrix_;
      lastPassParams_ = passParams_;
    }
  } else {
    DrawShadowMap();
    const int drawn = shadowDraw_;
    shadowDraw_ = 1 - shadowDraw_;
    if (shadowLastFrame_) {
      // This frame shows the map the last one drew (if it drew one); the next shows this one.
      shadowOn_ = shadowDrawn_;
      shadowSampled_ = shadowDepth_[1 - drawn];
      shadowMatrix_ = lastPassMatrix_;
      shadowParams_ = lastPassParams_;
      shadowDrawn_ = true;
      shadowPassed_ = true;
      lastPassMatrix_ = passMatrix_;
      lastPassParams_ = passParams_;
    } else {
      shadowOn_ = true;
      shadowSampled_ = shadowDepth_[drawn];
      shadowMatrix_ = passMatrix_;
      shadowParams_ = passParams_;
    }
    shadowKept_ = true;
    keptCasters_.swap(passCasters_);
    keptMatrix_ = passMatrix_;
    keptParams_ = passParams_;
  }
  shadowProgram_ = nullptr;
  ++lightsStamp_;
  // Back to the target the views were drawing into.
  RenderTexture* target = target_;
  Tex* tex = target ? Resolve(*target) : nullptr;
  if (tex && tex->render) {
    BindFramebuffer(tex->fbo);
    gl_.Viewport(0, 0, tex->width, tex->height);
  } else {
    int w = 0, h = 0;
    ScreenDrawSize(w, h);
    BindFramebuffer(ScreenDrawFbo());
    gl_.Viewport(0, 0, w, h);
  }
}

void GlRenderDevice::ApplyShadow(GlProgram& program) {
  const GlBuiltinUniforms& u = program.builtins();
  if (u.shadowMap >= 0) BindTexture(kShadowUnit, shadowOn_ ? shadowSampled_ : noShadow_);
}

}  // namespace tf
