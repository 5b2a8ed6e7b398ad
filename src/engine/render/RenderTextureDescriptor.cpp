/*
 * Sorts render texture formats by pixel size and by whether colour can be drawn into them, and
 * describes the descriptor's fields for scene data. Field limits judge one value at a time; the
 * closing check applies the format rule to the whole record. Descriptors built in code do not pass
 * through either.
 */
#include "engine/render/RenderTextureDescriptor.h"

#include "engine/data/TypeBuilder.h"

namespace tf {

// Counts colour bytes for one sample, so the pure depth formats give 0. A 512x512 ARGBHalf texture
// takes 512 * 512 * 8 = 2097152 bytes before depth, mips or extra samples. Formats not listed
// count as 4, so a new one of another size needs its own case.
int BytesPerPixel(RenderTextureFormat format) {
  using F = RenderTextureFormat;
  switch (format) {
    case F::Depth:
    case F::Shadowmap:
      return 0;
    case F::R8:
      return 1;
    case F::RGB565:
    case F::ARGB4444:
    case F::ARGB1555:
    case F::RHalf:
    case F::RG16:
    case F::R16:
      return 2;
    case F::ARGBHalf:
    case F::DefaultHDR:
    case F::ARGB64:
    case F::RGFloat:
    case F::RGInt:
    case F::RGBAUShort:
      return 8;
    case F::ARGBFloat:
    case F::ARGBInt:
      return 16;
    default:
      return 4;
  }
}

// Formats not listed are accepted; a new one that cannot take colour must be added here, or
// loading lets it through.
bool IsRenderableColorFormat(RenderTextureFormat format) {
  using F = RenderTextureFormat;
  switch (format) {
    case F::Depth:
    case F::Shadowmap:
    case F::ARGBInt:
    case F::RGInt:
    case F::RInt:
    case F::RGBAUShort:
    case F::RG32:
      return false;
    default:
      return true;
  }
}

// Each Range or OneOf limits the field named just before it, so the order of the chain matters.
void RenderTextureDescriptor::Describe(TypeBuilder<RenderTextureDescriptor>& b) {
  using D = RenderTextureDescriptor;
  // Every number here sizes memory on the device; each is held to what a device makes.
  b.Field("width", &D::width)
      .Range(1, kMaxRenderTextureSide)
      .Field("height", &D::height)
      .Range(1, kMaxRenderTextureSide)
      .Field("colorFormat", &D::colorFormat)
      .Field("depthBufferBits", &D::depthBufferBits)
      .OneOf({0, 16, 24, 32})
      .Field("stencilFormat", &D::stencilFormat)
      .Field("msaaSamples", &D::msaaSamples)
      .OneOf({1, 2, 4, 8})
      .Field("volumeDepth", &D::volumeDepth)
      .Range(1, kMaxRenderTextureSide)
      .Field("mipCount", &D::mipCount)
      .Range(1, kMaxRenderTextureMips)
      .Field("dimension", &D::dimension)
      .Field("shadowSamplingMode", &D::shadowSamplingMode)
      .Field("vrUsage", &D::vrUsage)
      .Field("flags", &D::flags)
      .Field("memoryless", &D::memoryless)
      .CheckWhole([](const D& d, LoadContext& ctx, const std::string& p) {
        if (IsRenderableColorFormat(d.colorFormat)) return true;
        // The path is extended to colorFormat so that the error names the field at fault, not the
        // whole descriptor.
        return ctx.Fail(JsonChild(p, "colorFormat"),
                        std::string(EnumToName(d.colorFormat)) +
                            " is a depth or integer format the render device cannot draw "
                            "colour into (use ARGB32, ARGBHalf or another colour format)");
      });
}

}  // namespace tf
