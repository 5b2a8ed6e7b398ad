/*
 * Binds three scene-data names to the component's members, and gives the last, renderScale, a
 * range of kMinRenderScale to 1.
 */
#include "engine/render/FrameQuality.h"

#include "engine/data/TypeBuilder.h"

namespace tf {

void FrameQuality::Describe(TypeBuilder<FrameQuality>& b) {
  b.Field("antialiasing", &FrameQuality::antialiasing)
      .Field("softwareAntialiasing", &FrameQuality::softwareAntialiasing)
      .Field("renderScale", &FrameQuality::renderScale)
      .Range(kMinRenderScale, 1.0);
}

}  // namespace tf
