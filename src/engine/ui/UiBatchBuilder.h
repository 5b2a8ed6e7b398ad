#pragma once
// Drawing the user interface: the scene's canvases and world-space labels turned into the
// UiBatch a render device draws over the frame.
//   UiBatchBuilder     builds a frame's batch; keeps its buffers and the labels' text layouts
//                      from frame to frame, so a steady UI builds without allocating
//   BuildUiBatch       a one-off build (tools and tests)
//   AttachUiRendering  installs the default font's metrics for UI layout and draws the UI on
//                      the scene renderer every frame
//
// Draw order (later on top) is the reverse of the pointer hit-test order (EventSystem.h), so
// what is drawn on top is what catches the press:
//   1. world-space labels (WorldText), in tree order;
//   2. canvases: world-space ones before overlay ones, a lower sortingOrder before a higher
//      one, tree order between equals; a canvas nested in another is part of the outer one;
//   3. within a canvas, tree order: an object's graphics in component order, then its children
//      (later siblings on top).
// What is drawn: every enabled Image, RawImage and Text on an active object with a
// RectTransform under an enabled canvas, and every enabled WorldText on an active object.
// A graphic whose drawn alpha (colour alpha x tint x canvas groups) is 0 or less is left out.
//
// Vertices: overlay canvases in screen pixels (origin bottom-left, z 0); world-space canvases
// and labels in world units, in commands marked worldSpace. Each quad is four vertices
// (bottom-left, top-left, top-right, bottom-right) and two triangles, counter-clockwise with
// y up. Consecutive quads that sample the same texture or atlas with the same material and
// text settings share one command.
//
// Text: laid out with TextEngine::Default() at the label's resolved font size, aligned in its
// rectangle (a WorldText in its boxSize centred on the object, or about the object when
// unbounded). Fixed-size labels wrap words at the box width; auto-sized labels are already
// fitted to it. Glyph quads sample the glyph atlas (command.glyphAtlas); the command's
// outlineColor has the label's alpha multiplied in, like the vertex colour.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Color.h"
#include "core/Vec.h"
#include "engine/render/Fwd.h"
#include "engine/render/UiBatch.h"
#include "engine/scene/Fwd.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Fwd.h"
#include "engine/ui/UiFrame.h"

namespace tf {

class Camera;
class Component;
class Transform;

class UiBatchBuilder {
 public:
  // Replaces out's content with the UI of the scene as it is now. Layout positions are brought
  // up to date first (without size-change events). The builder keeps the scene's UI lists
  // (UiFrame.h), so a steady UI is not searched for again.
  void Build(Scene& scene, UiBatch& out);

 private:
  struct CachedText {
    std::string text;
    float fontSize = 0.0f;
    Vec2 rectSize{0.0f};
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    bool wordWrap = false;
    uint64_t atlasVersion = 0;
    uint64_t stamp = 0;
    std::vector<GlyphQuad> quads;
    // The quads as laid out at laidOutSize: a label in an unbounded box is laid out in
    // proportion to its size, so a change of size alone scales these instead of a new layout.
    std::vector<GlyphQuad> laidOut;
    float laidOutSize = 0.0f;
    bool listed = false;  // its label was in the lists when they were last prepared for
  };
  // Glyph vertices whose UVs were made for an atlas of this size.
  struct AtlasSpan {
    size_t firstVertex, vertexCount;
    int atlasWidth, atlasHeight;
  };

  void EmitCanvas(const UiFrame::CanvasEntry& canvas);
  void EmitImage(const Image& image, const RectTransform& rt, Rect r, const Mat4& m,
                 bool worldSpace, Color color);
  void EmitRawImage(const RawImage& image, const Rect& r, const Mat4& m, bool worldSpace,
                    Color color);
  void EmitText(const Text& label, const Rect& r, const Mat4& m, bool worldSpace, Color color);
  void EmitWorldText(const WorldText& label, float groupAlpha);
  void EmitGlyphs(const std::vector<GlyphQuad>& quads, Vec2 origin, const Mat4& m, bool worldSpace,
                  Color color, const UiDrawCommand& style);
  void AddQuad(const Vec3 (&corners)[4], const Vec2 (&uvs)[4], Color color,
               const UiDrawCommand& style);
  const std::vector<GlyphQuad>& LayOut(const Component& key, const std::string& text,
                                       const TextLayoutSettings& settings);
  // When the frame's lists were rebuilt (an interface change: a frame that wakes, hides or
  // makes UI): a cache entry with room for its text for every label in them, so a label first
  // drawn later (fading in, or given its text) lays out into storage it already has; and the
  // layouts of labels gone from the lists and not drawn for kKeepLayoutFrames are let go.
  void PrepareTexts();
  // Room for at least n glyphs (and n bytes of text) in c, rounded up so a label whose text
  // grows by a few characters (a count going up) does not grow its storage each time.
  static void Reserve(CachedText& c, size_t n);
  // Screen pixels per unit of the local space m maps from, at the point it maps local p to.
  float PixelsPerUnit(const Mat4& m, bool worldSpace) const;
  void FixAtlasUvs();

  UiBatch* out_ = nullptr;
  const Camera* camera_ = nullptr;
  uint64_t stamp_ = 0;
  // Builds a layout is kept for after its label was last drawn, once the label has left the
  // interface's lists.
  static constexpr uint64_t kKeepLayoutFrames = 120;
  // The fewest glyphs a label's cache entry has room for.
  static constexpr size_t kMinGlyphs = 16;
  UiFrame* frame_ = nullptr;      // the lists of the scene being built, shared with its hit test
  uint64_t preparedRebuild_ = 0;  // the frame's rebuild the cache entries were prepared for
  std::vector<AtlasSpan> atlasSpans_;
  TextLayout layout_;  // the last layout made, its storage reused by the next
  std::unordered_map<const Component*, CachedText> texts_;
};

// Builds the scene's UI into out with a builder of its own.
void BuildUiBatch(Scene& scene, UiBatch& out);

// Installs the default font's metrics as the UI's text measure (SetTextMeasure), so layout and
// auto-sizing measure what is drawn, and sets the renderer's UI hook to build the scene's batch
// and draw it (device.DrawUi) once per frame, after the cameras. The renderer keeps what the
// hook needs; the scene must outlive the renderer's frames.
void AttachUiRendering(SceneRenderer& renderer, Scene& scene);

}  // namespace tf
