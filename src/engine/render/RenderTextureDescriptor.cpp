/*
 * Gives the size of a pixel for each colour format and ties the descriptor's fields to their
 * scene-data keys.
 */
#include "engine/render/RenderTextureDescriptor.h"

#include "engine/data/TypeBuilder.h"

namespace tf {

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
    // The remaining formats take 4 bytes: RGHalf is 2 channels of 16 bits, RFloat 1 of 32. A new
    // format of another size needs its own case, or it is counted as 4.
    default:
      return 4;
  }
}

void RenderTextureDescriptor::Describe(TypeBuilder<RenderTextureDescriptor>& b) {
  using D = RenderTextureDescriptor;
  // A new descriptor member must be added here to be part of scene data; renaming a key changes
  // the file format.
  b.Field("width", &D::width)
      .Field("height", &D::height)
      .Field("colorFormat", &D::colorFormat)
      .Field("depthBufferBits", &D::depthBufferBits)
      .Field("stencilFormat", &D::stencilFormat)
      .Field("msaaSamples", &D::msaaSamples)
      .Field("volumeDepth", &D::volumeDepth)
      .Field("mipCount", &D::mipCount)
      .Field("dimension", &D::dimension)
      .Field("shadowSamplingMode", &D::shadowSamplingMode)
      .Field("vrUsage", &D::vrUsage)
      .Field("flags", &D::flags)
      .Field("memoryless", &D::memoryless);
}

}  // namespace tf
