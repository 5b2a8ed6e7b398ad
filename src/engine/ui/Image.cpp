#include "engine/ui/Image.h"

namespace tf {

void Image::Describe(TypeBuilder<Image>& b) {
  DescribeGraphic(b);
  b.Field("preserveAspect", &Image::preserveAspect);
}

void RawImage::Describe(TypeBuilder<RawImage>& b) {
  DescribeGraphic(b);
  b.Field("uvRect", &RawImage::uvRect);
}

}  // namespace tf
