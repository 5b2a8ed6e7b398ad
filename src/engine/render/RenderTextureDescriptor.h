#pragma once
// RenderTextureDescriptor: everything that defines a render texture's format. A render
// texture made from a descriptor hands back an equal one from descriptor(), so a template
// texture in scene data can stamp out buffers of exactly its format.
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/data/Enum.h"
#include "engine/types/TypeDesc.h"

namespace tf {

enum class RenderTextureFormat {
  ARGB32,  // 8 bits per channel
  // Depth and Shadowmap have no colour surface, so BytesPerPixel gives 0 for them.
  Depth,
  ARGBHalf,
  Shadowmap,
  // This format and the next two pack a pixel into 16 bits, one digit per channel: 5+6+5, 4+4+4+4
  // and 1+5+5+5, so 2 bytes each.
  RGB565,
  ARGB4444,
  ARGB1555,
  // BytesPerPixel counts Default as 4 bytes, like ARGB32, and DefaultHDR as 8, like ARGBHalf.
  Default,
  // 2+10+10+10 = 32 bits, so 4 bytes.
  ARGB2101010,
  DefaultHDR,
  // 64 counts the whole pixel, 4 channels of 16 bits, where the 32 of RFloat's size belongs to its
  // single channel.
  ARGB64,
  ARGBFloat,
  RGFloat,
  RGHalf,
  RFloat,
  RHalf,
  R8,
  ARGBInt,
  RGInt,
  RInt,
  BGRA32,
  // 11+11+10 = 32 bits, so 4 bytes for three channels.
  RGB111110Float,
  // The number in RG32 and RG16 covers both channels together, giving 4 and 2 bytes; R16 spends
  // its 16 bits on one channel.
  RG32,
  RGBAUShort,
  RG16,
  R16,
};

// In this enumeration and the next three, the first enumerator is the one a default descriptor
// holds.
enum class StencilFormat { None, R8UInt };
enum class TextureDimension { Tex2D, Tex3D, Cube, Tex2DArray, CubeArray };
enum class ShadowSamplingMode { None, CompareDepths, RawDepth };
enum class VRTextureUsage { None, OneEye, TwoEyes, DeviceSpecific };

// Creation options; a descriptor holds a set of them.
enum class RenderTextureCreationFlag {
  // useMipMap() looks at this flag alone; AutoGenerateMips does not imply it.
  MipMap,
  AutoGenerateMips,
  SRGB,
  EyeTexture,
  EnableRandomWrite,
  CreatedFromScript,
  AllowVerticalFlip,
  NoResolvedColorSurface,
  DynamicallyScalable,
  BindMS,
};
using RenderTextureCreationFlags = Flags<RenderTextureCreationFlag>;

// Surfaces that live only in tile memory; a descriptor holds a set of them.
enum class RenderTextureMemorylessMode { Color, Depth, MSAA };
using RenderTextureMemoryless = Flags<RenderTextureMemorylessMode>;

// Scene-data names of the enumerations above.
template <>
struct EnumNames<StencilFormat> {
  static constexpr EnumEntry<StencilFormat> entries[] = {{StencilFormat::None, "None"},
                                                         {StencilFormat::R8UInt, "R8UInt"}};
};
template <>
struct EnumNames<TextureDimension> {
  using D = TextureDimension;
  static constexpr EnumEntry<D> entries[] = {{D::Tex2D, "Tex2D"},
                                             {D::Tex3D, "Tex3D"},
                                             {D::Cube, "Cube"},
                                             {D::Tex2DArray, "Tex2DArray"},
                                             {D::CubeArray, "CubeArray"}};
};
template <>
struct EnumNames<ShadowSamplingMode> {
  using M = ShadowSamplingMode;
  static constexpr EnumEntry<M> entries[] = {
      {M::None, "None"}, {M::CompareDepths, "CompareDepths"}, {M::RawDepth, "RawDepth"}};
};
template <>
struct EnumNames<VRTextureUsage> {
  using U = VRTextureUsage;
  static constexpr EnumEntry<U> entries[] = {{U::None, "None"},
                                             {U::OneEye, "OneEye"},
                                             {U::TwoEyes, "TwoEyes"},
                                             {U::DeviceSpecific, "DeviceSpecific"}};
};
template <>
struct EnumNames<RenderTextureCreationFlag> {
  using F = RenderTextureCreationFlag;
  // A descriptor's flags are a set, so scene data can name several of these at once; a flag
  // without a row here has no name to be stored under.
  static constexpr EnumEntry<F> entries[] = {{F::MipMap, "MipMap"},
                                             {F::AutoGenerateMips, "AutoGenerateMips"},
                                             {F::SRGB, "SRGB"},
                                             {F::EyeTexture, "EyeTexture"},
                                             {F::EnableRandomWrite, "EnableRandomWrite"},
                                             {F::CreatedFromScript, "CreatedFromScript"},
                                             {F::AllowVerticalFlip, "AllowVerticalFlip"},
                                             {F::NoResolvedColorSurface, "NoResolvedColorSurface"},
                                             {F::DynamicallyScalable, "DynamicallyScalable"},
                                             {F::BindMS, "BindMS"}};
};
template <>
struct EnumNames<RenderTextureMemorylessMode> {
  using M = RenderTextureMemorylessMode;
  static constexpr EnumEntry<M> entries[] = {
      {M::Color, "Color"}, {M::Depth, "Depth"}, {M::MSAA, "MSAA"}};
};
template <>
struct EnumNames<RenderTextureFormat> {
  using F = RenderTextureFormat;
  // The strings are what scene files hold. Reordering the enumeration leaves them valid, but
  // changing a string breaks the match with files already written.
  static constexpr EnumEntry<F> entries[] = {{F::ARGB32, "ARGB32"},
                                             {F::Depth, "Depth"},
                                             {F::ARGBHalf, "ARGBHalf"},
                                             {F::Shadowmap, "Shadowmap"},
                                             {F::RGB565, "RGB565"},
                                             {F::ARGB4444, "ARGB4444"},
                                             {F::ARGB1555, "ARGB1555"},
                                             {F::Default, "Default"},
                                             {F::ARGB2101010, "ARGB2101010"},
                                             {F::DefaultHDR, "DefaultHDR"},
                                             {F::ARGB64, "ARGB64"},
                                             {F::ARGBFloat, "ARGBFloat"},
                                             {F::RGFloat, "RGFloat"},
                                             {F::RGHalf, "RGHalf"},
                                             {F::RFloat, "RFloat"},
                                             {F::RHalf, "RHalf"},
                                             {F::R8, "R8"},
                                             {F::ARGBInt, "ARGBInt"},
                                             {F::RGInt, "RGInt"},
                                             {F::RInt, "RInt"},
                                             {F::BGRA32, "BGRA32"},
                                             {F::RGB111110Float, "RGB111110Float"},
                                             {F::RG32, "RG32"},
                                             {F::RGBAUShort, "RGBAUShort"},
                                             {F::RG16, "RG16"},
                                             {F::R16, "R16"}};
};

// The format as a value without any link to a live texture. A member added here takes part in
// operator== by itself, but reaches scene data only once Describe in the .cpp file lists it too.
struct RenderTextureDescriptor {
  // Width and height must be positive. The constructors take them as given; the check is made when
  // a texture is loaded from scene data.
  int width = 256;
  int height = 256;
  RenderTextureFormat colorFormat = RenderTextureFormat::ARGB32;
  int depthBufferBits = 0;  // 0, 16, 24 or 32
  StencilFormat stencilFormat = StencilFormat::None;
  int msaaSamples = 1;  // 1, 2, 4 or 8
  int volumeDepth = 1;
  int mipCount = 1;
  TextureDimension dimension = TextureDimension::Tex2D;
  ShadowSamplingMode shadowSamplingMode = ShadowSamplingMode::None;
  VRTextureUsage vrUsage = VRTextureUsage::None;
  // MipMap is not in the default set, so useMipMap() is false for a default descriptor, as are
  // sRGB() and enableRandomWrite().
  RenderTextureCreationFlags flags{RenderTextureCreationFlag::AutoGenerateMips,
                                   RenderTextureCreationFlag::AllowVerticalFlip};
  RenderTextureMemoryless memoryless;

  // Declaring the constructor below suppresses the implicit default one, which the scene loader
  // needs: it starts from a default descriptor and overwrites the fields it finds.
  RenderTextureDescriptor() = default;
  // Sets four members and leaves the others at their initialisers: (512, 512) gives ARGB32, no
  // depth bits, 1 sample, 1 mip and the default flags.
  RenderTextureDescriptor(int w, int h, RenderTextureFormat format = RenderTextureFormat::ARGB32,
                          int depthBits = 0)
      : width(w), height(h), colorFormat(format), depthBufferBits(depthBits) {}

  // These getters read flags and store nothing of their own, so they can't disagree with what is
  // compared and saved.
  bool useMipMap() const { return flags.Has(RenderTextureCreationFlag::MipMap); }
  bool sRGB() const { return flags.Has(RenderTextureCreationFlag::SRGB); }
  bool enableRandomWrite() const { return flags.Has(RenderTextureCreationFlag::EnableRandomWrite); }

  // Compares member by member, flags and memoryless included: two 256 by 256 descriptors that
  // differ only in msaaSamples, 1 and 4, are unequal.
  friend bool operator==(const RenderTextureDescriptor&, const RenderTextureDescriptor&) = default;

  static void Describe(TypeBuilder<RenderTextureDescriptor>& b);
};

// Bytes per pixel of the colour surface (0 for depth-only formats).
int BytesPerPixel(RenderTextureFormat format);

// The limits scene data is held to: a side of 1 to kMaxRenderTextureSide texels (a 4096 x 4096
// half-float buffer is already 128 MB), at most one mip level per halving of that side.
inline constexpr int kMaxRenderTextureSide = 4096;
inline constexpr int kMaxRenderTextureMips = 13;
// Whether a render device of ours can draw into format and sample it as colour: the depth and
// integer formats it cannot are refused in scene data rather than silently swapped.
bool IsRenderableColorFormat(RenderTextureFormat format);

}  // namespace tf
