// GlRenderDevice: the UI batch. One vertex upload per batch, then one draw per command in order:
// screen-space commands with a pixel projection (origin bottom-left), world-space ones with the
// main camera's view; text samples the glyph atlas through the text shader. A material with
// "_Resolution" below 1 draws through the effect layer (GlFrame.cpp).
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/gl/GlRenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/UiBatch.h"

namespace tf {

void GlRenderDevice::DrawUi(const UiBatch& batch) {
  if (!ok_ || batch.commands.empty() || batch.vertices.empty() || batch.indices.empty()) return;
  // The interface goes onto the screen at its full resolution, over the finished scene. The
  // scene's present is drawn before the first command, unless that command goes through the
  // effect layer, which may then ride along with it (DrawThroughEffectLayer).
  if (!target_ && !scenePresented_ && scene_.fbo) PresentScene();
  const bool mayFold = !target_ && presentDue_ && PresentDraws();
  bool first = true;
  static const ShaderPropertyId kResolution = PropertyToID(kResolutionProperty);
  if (!uiMaterial_) uiMaterial_ = std::make_unique<Material>(ui_);
  if (!textMaterial_) textMaterial_ = std::make_unique<Material>(text_);
  UploadDynamic(uiBuffer_, batch.vertices.data(), batch.vertices.size() * sizeof(UiVertex),
                batch.indices.data(), batch.indices.size() * sizeof(uint32_t));
  int tw = 0, th = 0;
  TargetSize(tw, th);
  const Mat4 pixels =
      glm::ortho(0.0f, static_cast<float>(tw), 0.0f, static_cast<float>(th), -1.0f, 1.0f);
  const Mat4 identity{1.0f};
  const Mat3 identity3{1.0f};
  const uint32_t indexCount = static_cast<uint32_t>(batch.indices.size());

  for (const UiDrawCommand& cmd : batch.commands) {
    if (cmd.indexCount == 0 || cmd.firstIndex >= indexCount ||
        cmd.indexCount > indexCount - cmd.firstIndex)
      continue;
    const bool text = cmd.glyphAtlas != nullptr;
    const Material& material = text ? *textMaterial_ : cmd.material ? *cmd.material : *uiMaterial_;
    GlProgram* program = text ? ProgramFor(text_) : ProgramOr(material, ui_);
    if (!program) continue;
    const float layerScale = text || cmd.worldSpace ? 1.0f : material.GetFloat(kResolution);
    const bool throughLayer = layerScale > 0.0f && layerScale < 1.0f;
    const bool fold = mayFold && first && throughLayer;
    first = false;
    if (!target_ && !fold) FlushPresent();
    const GLuint scratch =
        target_ && material.SamplesTexture(target_) ? CopyTargetForFeedback() : 0;
    UseProgram(*program);
    UploadLights(*program);
    // The view uniforms are this command's; the next mesh draw puts the camera's back.
    program->cameraStamp = 0;
    const GlBuiltinUniforms& u = program->builtins();
    const CameraData& cam = screenCamera_;
    const Mat4& view = cmd.worldSpace ? cam.view : identity;
    const Mat4& proj = cmd.worldSpace ? cam.projection : pixels;
    if (u.view >= 0) gl_.UniformMatrix4fv(u.view, 1, GL_FALSE, glm::value_ptr(view));
    if (u.proj >= 0) gl_.UniformMatrix4fv(u.proj, 1, GL_FALSE, glm::value_ptr(proj));
    if (u.model >= 0) gl_.UniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(identity));
    if (u.normalMatrix >= 0)
      gl_.UniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(identity3));
    if (u.cameraPos >= 0) gl_.Uniform3fv(u.cameraPos, 1, glm::value_ptr(cam.position));
    ApplyMaterial(*program, material, scratch);

    // What the command shows goes into the main texture, over the material's own.
    if (const GlPropertyUniform* main = program->Find(shader_ids::MainTex())) {
      if (text) {
        BindTexture(main->unit, AtlasTexture(*cmd.glyphAtlas));
      } else if (cmd.texture) {
        Texture& t = const_cast<Texture&>(*cmd.texture);  // storage bookkeeping only
        if (scratch && &t == target_) {
          BindTexture(main->unit, scratch);
        } else if (Tex* tex = Resolve(t)) {
          const GLuint name = SampledName(*tex);
          BindTexture(main->unit, name);
          ApplySampler(*tex, name, t.filterMode, t.wrapMode);
        }
      }
    }
    if (text) {
      if (u.faceEdge >= 0) gl_.Uniform1f(u.faceEdge, cmd.faceEdge);
      if (u.outlineEdge >= 0) gl_.Uniform1f(u.outlineEdge, cmd.outlineEdge);
      if (u.edgeSoftness >= 0) gl_.Uniform1f(u.edgeSoftness, cmd.edgeSoftness);
      if (u.outlineColor >= 0) gl_.Uniform4fv(u.outlineColor, 1, &cmd.outlineColor.r);
    }
    if (throughLayer) {
      DrawThroughEffectLayer(batch, cmd, material, layerScale, tw, th, fold);
      continue;
    }
    SetBlend(BlendFor(material, true));
    SetDepth(cmd.worldSpace, false);
    SetCullBack(false);
    DrawUiQuads(cmd);
    MarkTargetDrawn();
  }
  if (!target_) FlushPresent();
}

void GlRenderDevice::DrawUiQuads(const UiDrawCommand& cmd) {
  BindVao(uiBuffer_.vao);
  gl_.DrawElements(
      GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
      reinterpret_cast<const void*>(static_cast<uintptr_t>(cmd.firstIndex) * sizeof(uint32_t)));
  ++stats_.drawCalls;
}

void GlRenderDevice::PrepareUi(const std::shared_ptr<Material>& material) {
  if (!ok_ || !material) return;
  UiBatch batch;
  batch.vertices.resize(4);
  batch.indices = {0, 2, 1, 0, 3, 2};
  UiDrawCommand& cmd = batch.commands.emplace_back();
  cmd.material = material;
  cmd.indexCount = 6;
  // The interface draws onto the screen over the presented scene; the scene is not presented
  // for this.
  const bool presented = scenePresented_;
  scenePresented_ = true;
  SetRenderTarget(nullptr);
  DrawUi(batch);
  scenePresented_ = presented;
  SetRenderTarget(nullptr);
}

}  // namespace tf
