/*
 * Registers the fields of both image types with the type builder, the ones all graphics share
 * first, then each type's own.
 */
#include "engine/ui/Image.h"

#include "engine/data/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace tf {

void Image::Describe(TypeBuilder<Image>& b) {
  DescribeGraphic(b);
  b.Field("sprite", &Image::sprite).Field("preserveAspect", &Image::preserveAspect);
}

void RawImage::Describe(TypeBuilder<RawImage>& b) {
  DescribeGraphic(b);
  b.Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
}

}  // namespace tf
