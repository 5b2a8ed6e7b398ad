// Sections: helpers; the frame's lists; graphics; text; quads and commands; wiring.
#include "engine/ui/UiBatchBuilder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/Mathf.h"
#include "core/Quat.h"
#include "engine/cameras/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scenerender/SceneRenderer.h"
#include "engine/text/Sdf.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tf {

// --- Helpers ---

namespace {

// Splits the nine alignments into two independent choices, so BottomRight becomes Right and
// Bottom. Neither switch has a default: a new TextAlignment value must be added to both, or s
// keeps the alignment it came in with.
void Align(TextAlignment a, TextLayoutSettings& s) {
  switch (a) {
    case TextAlignment::TopLeft:
    case TextAlignment::Left:
    case TextAlignment::BottomLeft:
      s.hAlign = TextHAlign::Left;
      break;
    case TextAlignment::Top:
    case TextAlignment::Center:
    case TextAlignment::Bottom:
      s.hAlign = TextHAlign::Center;
      break;
    case TextAlignment::TopRight:
    case TextAlignment::Right:
    case TextAlignment::BottomRight:
      s.hAlign = TextHAlign::Right;
      break;
  }
  switch (a) {
    case TextAlignment::TopLeft:
    case TextAlignment::Top:
    case TextAlignment::TopRight:
      s.vAlign = TextVAlign::Top;
      break;
    case TextAlignment::Left:
    case TextAlignment::Center:
    case TextAlignment::Right:
      s.vAlign = TextVAlign::Middle;
      break;
    case TextAlignment::BottomLeft:
    case TextAlignment::Bottom:
    case TextAlignment::BottomRight:
      s.vAlign = TextVAlign::Bottom;
      break;
  }
}

// Where m puts a local point, flattened onto the screen plane for screen-space canvases.
Vec3 Place(const Mat4& m, Vec2 local, bool worldSpace) {
  const Vec4 p = m * Vec4{local.x, local.y, 0.0f, 1.0f};
  return Vec3{p.x, p.y, worldSpace ? p.z : 0.0f};
}

// The corner order is bottom-left, top-left, top-right, bottom-right. RectUvs fills its array in
// the same order and AddQuad's index pattern relies on it, so the three have to change together.
void RectQuad(const Mat4& m, const Rect& r, bool worldSpace, Vec3 (&corners)[4]) {
  corners[0] = Place(m, {r.x, r.y}, worldSpace);
  corners[1] = Place(m, {r.x, r.y + r.height}, worldSpace);
  corners[2] = Place(m, {r.x + r.width, r.y + r.height}, worldSpace);
  corners[3] = Place(m, {r.x + r.width, r.y}, worldSpace);
}

// Texture coordinates of a rectangle's corners from (uMin, vMin) at the bottom-left.
void RectUvs(float u0, float v0, float u1, float v1, Vec2 (&uvs)[4]) {
  uvs[0] = {u0, v0};
  uvs[1] = {u0, v1};
  uvs[2] = {u1, v1};
  uvs[3] = {u1, v0};
}

// Decides whether AddQuad may extend the previous command. The index range is left out because
// AddQuad sets it per command; a field that affects drawing has to be compared here, or quads that
// differ in it would be drawn with the first one's value.
bool SameStyle(const UiDrawCommand& a, const UiDrawCommand& b) {
  return a.texture == b.texture && a.glyphAtlas == b.glyphAtlas && a.material == b.material &&
         a.faceEdge == b.faceEdge && a.outlineEdge == b.outlineEdge &&
         a.edgeSoftness == b.edgeSoftness && a.outlineColor == b.outlineColor &&
         a.worldSpace == b.worldSpace;
}

// The draw style of a label: the atlas, its material and its distance-field thresholds.
UiDrawCommand TextStyle(const TextSettings& s, const std::shared_ptr<Material>& material,
                        float alpha, float pixelFontSize, bool worldSpace) {
  UiDrawCommand style;
  style.glyphAtlas = &TextEngine::Default().atlas();
  style.material = material;
  style.faceEdge = SdfFaceEdge();
  style.outlineEdge = SdfOutlineEdge(s.outlineWidth);
  style.edgeSoftness = SdfEdgeSoftness(pixelFontSize);
  style.outlineColor = s.outlineColor;
  style.outlineColor.a *= alpha;
  style.worldSpace = worldSpace;
  return style;
}

}  // namespace

// --- The frame's lists ---

void UiBatchBuilder::Build(Scene& scene, UiBatch& out) {
  out.Clear();
  out_ = &out;
  ++stamp_;
  frame_ = &scene.services().Get<UiFrame>();
  frame_->Update(scene, false);
  if (frame_->rebuilds() != preparedRebuild_) {
    PrepareTexts();
    // Room in the batch for every quad the lists can draw (each image, and each label's
    // glyphs up to the room its cache entry has), so a frame drawing more of them than any
    // before (a count gaining a digit) fills storage the batch already has.
    // Each label and text emits at most one run of glyphs whose coordinates may need fixing.
    size_t quads = 0, texts = frame_->labels().size();
    for (const UiFrame::GraphicEntry& e : frame_->graphics()) {
      const bool text = e.kind == GraphicKind::Text;
      quads += text ? texts_[e.graphic].quads.capacity() : 1;
      texts += text ? 1 : 0;
    }
    for (const UiFrame::LabelEntry& l : frame_->labels())
      quads += texts_[l.label].quads.capacity();
    out.vertices.reserve(quads * 4);
    out.indices.reserve(quads * 6);
    out.commands.reserve(quads);
    atlasSpans_.reserve(texts);
  }
  camera_ = Camera::main();
  atlasSpans_.clear();

  for (const UiFrame::LabelEntry& l : frame_->labels())
    EmitWorldText(*l.label, frame_->GroupAlpha(l.group));
  for (const UiFrame::CanvasEntry& c : frame_->canvases())
    EmitCanvas(c);

  FixAtlasUvs();
  out_ = nullptr;
  camera_ = nullptr;
}

// Walks the canvas's own run of the shared graphics list, from firstGraphic for graphicCount
// entries, and emits each visible graphic by its kind. List order becomes draw order.
void UiBatchBuilder::EmitCanvas(const UiFrame::CanvasEntry& canvas) {
  const bool worldSpace = canvas.canvas->renderMode != RenderMode::ScreenSpaceOverlay;
  const auto& graphics = frame_->graphics();
  for (uint32_t i = canvas.firstGraphic; i < canvas.firstGraphic + canvas.graphicCount; ++i) {
    const UiFrame::GraphicEntry& e = graphics[i];
    const Graphic& g = *e.graphic;
    Color color = g.color * g.tint;
    color.a *= frame_->GroupAlpha(e.group);
    // A Text skipped here never reaches LayOut, so its cached layout is dropped at the end of the
    // build and made again when the label becomes visible.
    if (color.a <= 0.0f) continue;
    const UiFrame::RectEntry& rect = frame_->rectOf(e);
    const Mat4& m = rect.world;
    // The static_casts below are unchecked and rely on kind matching the graphic's real class.
    switch (e.kind) {
      case GraphicKind::Image:
        EmitImage(static_cast<const Image&>(g), *rect.rect, rect.placed, m, worldSpace, color);
        break;
      case GraphicKind::RawImage:
        EmitRawImage(static_cast<const RawImage&>(g), rect.placed, m, worldSpace, color);
        break;
      case GraphicKind::Text:
        EmitText(static_cast<const Text&>(g), rect.placed, m, worldSpace, color);
        break;
    }
  }
}

// --- Graphics ---

void UiBatchBuilder::EmitImage(const Image& image, const RectTransform& rt, Rect r, const Mat4& m,
                               bool worldSpace, Color color) {
  // With no sprite, the texture keeps the command's default and the quad is still emitted, filling
  // the whole rectangle with the colour.
  UiDrawCommand style;
  style.material = image.material;
  style.worldSpace = worldSpace;
  Vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
  if (const Sprite* sprite = image.sprite.get()) {
    style.texture = sprite->texture;
    uv = sprite->uvRect();
    const float sw = sprite->rect.width, sh = sprite->rect.height;
    // All four sides must be positive because the ratios below divide by them. r is this
    // function's own copy, so shrinking it leaves the layout's rectangle alone.
    if (image.preserveAspect && sw > 0.0f && sh > 0.0f && r.width > 0.0f && r.height > 0.0f) {
      // Shrink one side to the sprite's proportions; the pivot says where the rest goes.
      const float aspect = sw / sh;
      // The rectangle is wider than the sprite, so the width shrinks. A 100 x 50 sprite has aspect
      // 2; in a 200 x 50 rectangle w becomes 100, and with pivot.x 0.5 the left edge moves right
      // by 50.
      if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        r.x += (r.width - w) * rt.pivot.x;
        r.width = w;
      } else {
        // The rectangle is taller than the sprite, or matches it. The same sprite in a 200 x 200
        // rectangle gets h = 100, and with pivot.y 0.5 the bottom moves up by 50. When the
        // proportions match, nothing changes.
        const float h = r.width / aspect;
        r.y += (r.height - h) * rt.pivot.y;
        r.height = h;
      }
    }
  }
  Vec3 corners[4];
  Vec2 uvs[4];
  RectQuad(m, r, worldSpace, corners);
  RectUvs(uv.x, uv.y, uv.z, uv.w, uvs);
  AddQuad(corners, uvs, color, style);
}

void UiBatchBuilder::EmitRawImage(const RawImage& image, const Rect& r, const Mat4& m,
                                  bool worldSpace, Color color) {
  UiDrawCommand style;
  style.texture = image.texture;
  style.material = image.material;
  style.worldSpace = worldSpace;
  // Here uvRect is a position and a size, unlike the two corners a sprite gives EmitImage: x 0.25
  // with width 0.5 samples u from 0.25 to 0.75.
  const Rect& uv = image.uvRect;
  Vec3 corners[4];
  Vec2 uvs[4];
  RectQuad(m, r, worldSpace, corners);
  RectUvs(uv.x, uv.y, uv.x + uv.width, uv.y + uv.height, uvs);
  AddQuad(corners, uvs, color, style);
}

// --- Text ---

void UiBatchBuilder::EmitText(const Text& label, const Rect& r, const Mat4& m, bool worldSpace,
                              Color color) {
  if (label.text.empty()) return;
  TextLayoutSettings s;
  s.fontSize = label.ResolvedFontSize(r.size());
  s.rectSize = r.size();
  s.wordWrap = !label.enableAutoSizing;
  Align(label.alignment, s);
  // The font size is converted to screen pixels only for the edge softness; the layout itself
  // stays in the rectangle's local units. color.a already holds the tint and group alpha, so the
  // outline fades with the face.
  const UiDrawCommand style = TextStyle(label, label.material, color.a,
                                        s.fontSize * PixelsPerUnit(m, worldSpace), worldSpace);
  EmitGlyphs(LayOut(label, label.text, s), r.min(), m, worldSpace, color, style);
}

void UiBatchBuilder::EmitWorldText(const WorldText& label, float groupAlpha) {
  if (label.text.empty()) return;
  Color color = label.color;
  color.a *= groupAlpha;
  if (color.a <= 0.0f) return;
  const Transform& t = label.transform();
  // Without a main camera the label's own rotation stands in, so DrawRotation gives the same
  // result whether or not faceCamera is set.
  const Quat cameraRotation = camera_ ? camera_->transform().rotation() : t.rotation();
  // Applied right to left: scale, then rotation, then translation. The object's position therefore
  // ends up in the last column, where PixelsPerUnit reads it.
  const Mat4 m = glm::translate(Mat4{1.0f}, t.position()) *
                 glm::mat4_cast(label.DrawRotation(cameraRotation)) *
                 glm::scale(Mat4{1.0f}, t.lossyScale());
  TextLayoutSettings s;
  s.fontSize = label.renderedFontSize();
  s.rectSize = label.boxSize;
  s.wordWrap = !label.enableAutoSizing;
  Align(label.alignment, s);
  // A bounded box is centred on the object; an unbounded side aligns about it.
  const Vec2 origin{label.boxSize.x > 0.0f ? -0.5f * label.boxSize.x : 0.0f,
                    label.boxSize.y > 0.0f ? -0.5f * label.boxSize.y : 0.0f};
  const UiDrawCommand style =
      TextStyle(label, nullptr, color.a, s.fontSize * PixelsPerUnit(m, true), true);
  EmitGlyphs(LayOut(label, label.text, s), origin, m, true, color, style);
}

void UiBatchBuilder::Reserve(CachedText& c, size_t n) {
  if (c.quads.capacity() >= n && c.text.capacity() >= n) return;
  const size_t room = std::bit_ceil(std::max(n, kMinGlyphs));
  c.quads.reserve(room);
  c.laidOut.reserve(room);
  c.text.reserve(room);
}

void UiBatchBuilder::PrepareTexts() {
  preparedRebuild_ = frame_->rebuilds();
  // A label's cache entry is kept while it is in the lists; one hidden for a few frames (faded
  // out at the top of its float, or switched off and on) keeps its layout for when it shows
  // again.
  for (auto& [key, c] : texts_)
    c.listed = false;
  size_t longest = 0;
  auto prepare = [&](const Component& label, const std::string& text) {
    CachedText& c = texts_[&label];
    c.listed = true;
    Reserve(c, text.size());
    longest = std::max(longest, text.size());
  };
  for (const UiFrame::GraphicEntry& e : frame_->graphics())
    if (e.kind == GraphicKind::Text) {
      const auto& label = static_cast<const Text&>(*e.graphic);
      prepare(label, label.text);
    }
  for (const UiFrame::LabelEntry& l : frame_->labels())
    prepare(*l.label, l.label->text);
  layout_.quads.reserve(std::bit_ceil(std::max(longest, kMinGlyphs)));
  std::erase_if(texts_, [this](const auto& entry) {
    return !entry.second.listed && entry.second.stamp + kKeepLayoutFrames < stamp_;
  });
}

const std::vector<GlyphQuad>& UiBatchBuilder::LayOut(const Component& key, const std::string& text,
                                                     const TextLayoutSettings& s) {
  TextEngine& engine = TextEngine::Default();
  CachedText& c = texts_[&key];
  c.stamp = stamp_;
  // Every input is compared, so a label made where a destroyed one lived cannot reuse its quads.
  const bool sameButSize = c.atlasVersion == engine.atlas().version() && c.text == text &&
                           c.rectSize == s.rectSize && c.hAlign == s.hAlign &&
                           c.vAlign == s.vAlign && c.wordWrap == s.wordWrap;
  if (sameButSize && c.fontSize == s.fontSize) return c.quads;
  // A box that limits neither side neither wraps nor truncates, so every position of the layout
  // is in proportion to the font size: a label whose size alone changes (one pulsing every frame)
  // scales the quads it was laid out with, with no new layout and nothing allocated.
  if (sameButSize && s.rectSize.x <= 0.0f && s.rectSize.y <= 0.0f && c.laidOutSize > 0.0f &&
      c.laidOut.size() == c.quads.size()) {
    const float k = s.fontSize / c.laidOutSize;
    for (size_t i = 0; i < c.quads.size(); ++i) {
      c.quads[i].min = c.laidOut[i].min * k;
      c.quads[i].max = c.laidOut[i].max * k;
    }
    c.fontSize = s.fontSize;
    return c.quads;
  }
  engine.LayoutInto(text, s, layout_);
  const TextLayout& layout = layout_;
  Reserve(c, std::max(layout.quads.size(), text.size()));
  c.quads.assign(layout.quads.begin(), layout.quads.end());
  c.laidOut.assign(c.quads.begin(), c.quads.end());
  c.laidOutSize = s.fontSize;
  c.text = text;
  c.fontSize = s.fontSize;
  c.rectSize = s.rectSize;
  c.hAlign = s.hAlign;
  c.vAlign = s.vAlign;
  c.wordWrap = s.wordWrap;
  c.atlasVersion = layout.atlasVersion;
  return c.quads;
}

void UiBatchBuilder::EmitGlyphs(const std::vector<GlyphQuad>& quads, Vec2 origin, const Mat4& m,
                                bool worldSpace, Color color, const UiDrawCommand& style) {
  if (quads.empty()) return;
  const GlyphAtlas& atlas = TextEngine::Default().atlas();
  // Recorded before the quads are added, so the vertex count is still the index of this label's
  // first vertex. The atlas size is read after LayOut has finished, which lets FixAtlasUvs notice
  // growth caused by later labels.
  atlasSpans_.push_back({out_->vertices.size(), quads.size() * 4, atlas.width(), atlas.height()});
  for (const GlyphQuad& q : quads) {
    const Rect r{origin.x + q.min.x, origin.y + q.min.y, q.max.x - q.min.x, q.max.y - q.min.y};
    Vec3 corners[4];
    Vec2 uvs[4];
    RectQuad(m, r, worldSpace, corners);
    // The atlas's v runs down the glyph: uvMin is the top-left corner, uvMax the bottom-right.
    RectUvs(q.uvMin.x, q.uvMax.y, q.uvMax.x, q.uvMin.y, uvs);
    AddQuad(corners, uvs, color, style);
  }
}

// The result feeds the edge softness of text. For overlay canvases the matrix already maps to
// pixels, so the length of its up column is the answer; in world space it is scaled by the
// camera's perspective at the label's origin.
float UiBatchBuilder::PixelsPerUnit(const Mat4& m, bool worldSpace) const {
  const float local = std::max(Length(Vec3{m[1]}), 1e-6f);  // world units per local unit, up
  if (!worldSpace) return local;
  if (!camera_) return local;
  const Transform& ct = camera_->transform();
  // Depth along the view direction, not straight-line distance. The lower limit keeps a label
  // beside or behind the camera from giving a zero or negative depth.
  const float distance = std::max(Dot(Vec3{m[3]} - ct.position(), ct.forward()),
                                  std::max(camera_->nearClipPlane, 1e-3f));
  // At distance 10 with a 60 degree field of view this is about 5.77. With 1080 pixels of height
  // and a local scale of 0.5, the result is 0.5 * 1080 / 11.55, about 46.8 pixels per unit.
  const float halfHeight = distance * std::tan(0.5f * camera_->fieldOfView * kDeg2Rad);
  // Written as a negated comparison so that NaN also takes the fallback.
  if (!(halfHeight > 0.0f)) return local;
  return local * static_cast<float>(camera_->pixelHeight()) / (2.0f * halfHeight);
}

void UiBatchBuilder::FixAtlasUvs() {
  // Growing the atlas keeps every glyph's texels where they are but changes the texture's size,
  // so coordinates made before a later label grew it this frame are rescaled to the new size.
  const GlyphAtlas& atlas = TextEngine::Default().atlas();
  for (const AtlasSpan& span : atlasSpans_) {
    if (span.atlasWidth == atlas.width() && span.atlasHeight == atlas.height()) continue;
    // A texel at row 256 has v 0.5 in an atlas 512 high; when it grows to 1024, k.y is 0.5 and v
    // becomes 0.25, the same row. The casts matter because integer division would give 0.
    const Vec2 k{static_cast<float>(span.atlasWidth) / static_cast<float>(atlas.width()),
                 static_cast<float>(span.atlasHeight) / static_cast<float>(atlas.height())};
    for (size_t i = span.firstVertex; i < span.firstVertex + span.vertexCount; ++i)
      out_->vertices[i].uv *= k;
  }
}

// --- Quads and commands ---

void UiBatchBuilder::AddQuad(const Vec3 (&corners)[4], const Vec2 (&uvs)[4], Color color,
                             const UiDrawCommand& style) {
  UiBatch& b = *out_;
  // Taken before the vertices are pushed, so it is the index of this quad's first corner. The
  // second quad of a batch has base 4 and indices 4, 6, 5, 4, 7, 6.
  const auto base = static_cast<uint32_t>(b.vertices.size());
  for (int i = 0; i < 4; ++i)
    b.vertices.push_back({corners[i], uvs[i], color});
  // Only the last command is considered, because joining an earlier one would change what is drawn
  // on top. Quads with styles A, B, A therefore need three commands.
  if (b.commands.empty() || !SameStyle(b.commands.back(), style)) {
    UiDrawCommand& c = b.commands.emplace_back(style);
    // The style's copy gets its own range, starting where this quad's indices are about to be
    // added; the count then grows by six per quad.
    c.firstIndex = static_cast<uint32_t>(b.indices.size());
    c.indexCount = 0;
  }
  // bottom-left, top-right, top-left; bottom-left, bottom-right, top-right
  for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u})
    b.indices.push_back(base + i);
  b.commands.back().indexCount += 6;
}

// --- Wiring ---

void BuildUiBatch(Scene& scene, UiBatch& out) {
  UiBatchBuilder builder;
  builder.Build(scene, out);
}

void AttachUiRendering(SceneRenderer& renderer, Scene& scene) {
  // The measure is one global setting, so this affects the labels of every scene and lasts until
  // SetTextMeasure is called again.
  SetTextMeasure(&MeasureWithDefaultFont);
  struct State {
    UiBatchBuilder builder;
    UiBatch batch;
  };
  // Shared ownership lets the hook outlive this function and makes copies of it use the same
  // builder, so cached layouts carry over between frames. The scene is held only by reference.
  auto state = std::make_shared<State>();
  renderer.SetUIHook([state, &scene](RenderDevice& device) {
    state->builder.Build(scene, state->batch);
    device.DrawUi(state->batch);
  });
}

}  // namespace tf
