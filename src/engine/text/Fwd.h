#pragma once
// Forward declarations of the text engine.
namespace tf {
class Font;
struct SdfGlyphBitmap;
class GlyphAtlas;
struct AtlasGlyph;
struct TextLine;
struct BrokenText;
enum class TextHAlign;
enum class TextVAlign;
enum class TextOverflow;
struct TextLayoutSettings;
struct GlyphQuad;
struct TextLayout;
class TextEngine;
}  // namespace tf
