#pragma once
// PaintablePart: sits on each paintable sub-part of a painted model (the object that also
// carries the part's mesh renderer and mesh collider). When it is created it makes the part's
// paint buffer: a render texture in the published settings' format, with its storage on the
// device at once, set as the main texture of the renderer's own material. The buffer holds a
// signed-distance field of the paint in the part's texture space; the painting stage samples it
// in the part's materials and the feedback generator (SDFBuffersManager) writes it. The buffer
// is released with the part's object. A part taken off a toy that stays (the shop's display)
// bakes its paint into an 8-bit texture that the materials showing the buffer draw instead, the
// same field to the eye, and frees the buffer (and the copy the device samples it through).
// Where the scene keeps its paint (KeptPaint), the baked texture keeps its pixels for a save,
// and a part given paint from a save bakes that paint instead of its buffer's.
#include <memory>

#include "core/Vec.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"

namespace tf {

class PaintablePart : public Component {
 public:
  // --- Fields, in scene-data order ---
  // The brush size in this part's texture space.
  Vec2 brushScale{1.0f, 1.0f};
  // The close-up view used while this part is painted.
  Ref<VirtualCamera> virtualCamera;

  static void Describe(TypeBuilder<PaintablePart>& b);

  // The part's paint buffer; null when it could not be made (logged when the part was created).
  const std::shared_ptr<RenderTexture>& paintSDFBuffer() const { return paintSDFBuffer_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  // The part's object, or one above it, is being destroyed.
  bool ObjectGoing() const;
  // Hands the materials of the part's renderer that show the buffer an 8-bit copy of it (or of
  // the paint a save gave the part) and frees the buffer's storage; without a device to read
  // the buffer from, and no paint given, they keep the buffer.
  void BakeForDisplay();

  std::shared_ptr<RenderTexture> paintSDFBuffer_;
};

}  // namespace tf
