#pragma once
// UiBatch: the user interface of one frame as a device draws it — quads in tree order (later
// on top), grouped into commands that share a texture and material. The UI layer fills it; a
// render device draws it over the scene after every camera.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Color.h"
#include "core/Vec.h"

namespace tf {

class Texture;
class Material;
class GlyphAtlas;

struct UiVertex {
  Vec3 position{0.0f};  // screen pixels (origin bottom-left, z 0) or world units (world space)
  Vec2 uv{0.0f};
  Color color{1, 1, 1, 1};  // tint with canvas-group alpha already multiplied in
};

struct UiDrawCommand {
  // What is sampled: a texture (null = plain white), or the glyph atlas for text.
  std::shared_ptr<const Texture> texture;
  const GlyphAtlas* glyphAtlas = nullptr;
  // A graphic's own material replaces the default UI shader (raw images, effect panels).
  std::shared_ptr<Material> material;
  // Text: the distance-field thresholds of the glyph face and the outline, and its colour.
  float faceEdge = 0.5f;
  float outlineEdge = 0.5f;
  float edgeSoftness = 0.05f;
  Color outlineColor{0, 0, 0, 1};
  // World-space UI is drawn with the main camera's view; screen-space with a pixel projection.
  bool worldSpace = false;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct UiBatch {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiDrawCommand> commands;
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

}  // namespace tf
