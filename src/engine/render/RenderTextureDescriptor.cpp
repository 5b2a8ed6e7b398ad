#include "engine/render/RenderTextureDescriptor.h"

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
    default:
      return 4;
  }
}

}  // namespace tf
